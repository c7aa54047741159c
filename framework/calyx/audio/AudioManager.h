#pragma once
// The game's one sound facade: a music source with fades, pooled flat (2D) and positional
// (3D) effect sources, loops that follow an object, and a listener that can follow a
// target. Every operation is static and acts on the first manager created; with no
// manager, no clip or the option off, it does nothing (and returns an empty source).
//
// Fades run on unscaled time, so fast forward does not hurry the music. One-shots and loops
// wait on their source, which keeps its own time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "framework/calyx/pools/ElasticPool.h"

namespace calyx {

// Told when a one-shot ends: any callable, or a component's function that is called only
// while the component lives. The second form is a weak reference and a plain function
// pointer, so a sound played every few seconds does not allocate for its callback.
class SoundDone {
public:
    SoundDone() = default;
    template <class F>
        requires std::is_invocable_v<F&> && (!std::is_same_v<std::decay_t<F>, SoundDone>)
    SoundDone(F&& fn) : m_fn(std::forward<F>(fn)) {}
    SoundDone(engine::Component* kListener, void (*fnListener)(engine::Component&))
        : m_kListener(kListener), m_fnListener(fnListener) {}
    explicit operator bool() const { return m_fn || m_fnListener; }
    void operator()() const {
        if (m_fn) {
            m_fn();
        } else if (m_fnListener) {
            if (engine::Component* c = m_kListener.Get()) m_fnListener(*c);
        }
    }

private:
    std::function<void()> m_fn;
    engine::Ref<engine::Component> m_kListener;
    void (*m_fnListener)(engine::Component&) = nullptr;
};

class AudioManager : public engine::Component {
public:
    using Callback = SoundDone;
    using SourceRef = engine::Ref<engine::AudioSource>;

    // Built-in templates of the sources, used when no mold is set before the manager is created.
    static constexpr const char* mk_sMusicSourceTemplate = "Audio/MusicSource";
    static constexpr const char* mk_sSFXSourceTemplate = "Audio/SFXSource";
    static constexpr const char* mk_s3DSFXSourceTemplate = "Audio/3DSFXSource";

    AudioManager() = default;
    ~AudioManager() override;

    static AudioManager* Instance() { return ms_kInstance; }
    static bool IsMusicPaused() { return ms_bIsMusicPaused; }

    // ---- options (written to the profile and saved) ----
    static void TurnAudio(bool bOn);
    static void TurnMusic(bool bOn);
    static void TurnSFX(bool bOn);
    static bool IsAudioActive();
    static bool IsMusicActive();
    static bool IsSoundActive();

    // ---- music ----
    static void PlayMusic(engine::AudioClipPtr sndClip, bool bFade = true, bool bLoop = true);
    static void StopMusic();
    static void PauseMusic();
    static void ResumeMusic();
    static engine::AudioSource* MusicSource();

    // ---- effects ----
    static void PlaySFX(const engine::AudioClipPtr& sndClip, float fVolumeScale = 1, Callback fnCallback = {});
    static void PlaySFX(AudioClipVariants* kVariants, float fVolumeScale = 1, Callback fnCallback = {});
    static void PlaySFXAt(const engine::AudioClipPtr& sndClip, engine::Vector3 vPosition, float fVolumeScale = 1,
                          Callback fnCallback = {});
    static void PlaySFXAt(AudioClipVariants* kVariants, engine::Vector3 vPosition, float fVolumeScale = 1,
                          Callback fnCallback = {});
    static void PlaySFXAt(const engine::AudioClipPtr& sndClip, engine::Vector3 vPosition, float fMinDistance,
                          float fMaxDistance, float fVolumeScale = 1, Callback fnCallback = {});

    // Loops until StopSFXLoop; LoopSFX follows the manager, LoopSFXAt the owner, and either
    // stops by itself once the owner is gone or inactive.
    static SourceRef LoopSFX(const engine::AudioClipPtr& sndClip);
    static SourceRef LoopSFX(AudioClipVariants* kVariants);
    static SourceRef LoopSFXAt(const engine::AudioClipPtr& sndClip, engine::Transform* tOwner);
    static SourceRef LoopSFXAt(AudioClipVariants* kVariants, engine::Transform* tOwner);
    static SourceRef LoopSFXAt(const engine::AudioClipPtr& sndClip, engine::Transform* tOwner, float fMinDistance,
                               float fMaxDistance);
    // Stops the loop, hands its source back and clears the caller's reference (empty is fine).
    static void StopSFXLoop(SourceRef& kSource);

    // Pauses / resumes every effect source in use (not the music): the match's pause.
    static void PauseAllSFX();
    static void ResumeAllSFX();

    // ---- listener ----
    static void SetTarget(engine::Transform* tTarget);
    static void RemoveTarget();
    static bool HasTarget();

    // ---- clips ----
    // A clip registered with the engine's AudioSystem (the catalogue), or null with a warning.
    static engine::AudioClipPtr FindClip(const std::string& sName);

    // ---- authored fields (set before the manager's object becomes active) ----
    SourceRef m_kMusicSourceMold;
    float m_fMusicFadeInDuration = 0.2f;
    float m_fMusicFadeOutDuration = 0.2f;
    SourceRef m_kSFXSourceMold;
    std::uint32_t m_iSFXPoolSize = 10;
    SourceRef m_k3DSFXSourceMold;
    std::uint32_t m_i3DSFXPoolSize = 10;
    engine::Ref<engine::Transform> m_tListener;

    // ---- read-only state ----
    float MusicVolume() const { return m_fMusicVolume; }
    const ElasticPool<engine::AudioSource>* SFXPool() const { return m_pAudioSources.get(); }
    const ElasticPool<engine::AudioSource>* SFX3DPool() const { return m_p3DAudioSources.get(); }
    float Default3DMinDistance() const { return m_f3DSFXMinDistance; }
    float Default3DMaxDistance() const { return m_f3DSFXMaxDistance; }

    // Registers the built-in source templates if they are missing (2D, 3D and music).
    static void RegisterDefaultTemplates(engine::Engine& kEngine);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // Follows the player's overall volume onto the device.
    void OnFrame() override;

private:
    engine::AudioSource* MoldOrDefault(SourceRef& kMold, const char* sTemplate);
    engine::Routine PlayMusicRoutine(engine::AudioClipPtr sndClip, bool bFade);
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    engine::Routine OneShot(SourceRef kSource, Callback fnCallback, bool b3D, bool bRestoreDistances, float fMin,
                            float fMax);
    engine::Routine FollowLoop(SourceRef kSource, engine::Ref<engine::Transform> tOwner);
    engine::Routine FollowTarget();
    void StartMusicRoutine(engine::Routine kRoutine);
    void PlayOneShot(engine::AudioSource* kSource, const engine::AudioClipPtr& sndClip, float fVolumeScale,
                     Callback fnCallback, bool b3D, bool bRestoreDistances, float fMin, float fMax);
    SourceRef StartLoop(engine::AudioSource* kSource, const engine::AudioClipPtr& sndClip, engine::Transform* tOwner);
    void ForEachSourceInUse(const std::function<void(engine::AudioSource&)>& fn) const;
    void ForgetLoop(const SourceRef& kSource);
    void ReleaseLoopSource(engine::AudioSource* kSource);

    struct LoopEntry {
        SourceRef kSource;
        engine::RoutineHandle hFollower;
    };

    static inline AudioManager* ms_kInstance = nullptr;
    static inline bool ms_bIsMusicPaused = false;

    float m_fMusicVolume = 1;
    float m_fAppliedMasterVolume = -1;
    SourceRef m_kMusicSource;
    std::unique_ptr<ElasticPool<engine::AudioSource>> m_pAudioSources;
    std::unique_ptr<ElasticPool<engine::AudioSource>> m_p3DAudioSources;
    engine::Ref<engine::Transform> m_tTarget;
    bool m_bFollowingTarget = false;
    float m_f3DSFXMinDistance = 1;
    float m_f3DSFXMaxDistance = 500;
    engine::RoutineHandle m_hMusic;
    engine::RoutineHandle m_hListener;
    std::vector<LoopEntry> m_aLoops;
};

// Starts a scene's music when the scene loads, unless the same music should carry on.
class PlayMusicTrigger : public engine::Component {
public:
    engine::AudioClipPtr m_kClip;
    bool m_bFade = true;
    bool m_bOverride = false;

protected:
    void OnCreate() override;
};

}  // namespace calyx
