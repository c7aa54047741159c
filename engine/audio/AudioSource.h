#pragma once
// Plays a clip, flat (spatial blend 0) or from its object's position (1). The source keeps
// the playback time itself on unscaled time × pitch, so a one-shot ends on its own when
// its time passes the clip's length (OnClipEnded), whatever the device does.
//
// IsPlaying stays true while paused: a paused one-shot has not ended, and code that waits
// "while it plays" must not recycle it. IsPaused tells the two apart.

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return m_clip; }
    // Changing the clip stops the one playing.
    void SetClip(AudioClipPtr clip);

    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);  // 0..3
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    float SpatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend) { m_spatialBlend = blend < 0 ? 0 : blend > 1 ? 1 : blend; }
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    // Rolloff distances of positional sound.
    float MinDistance() const { return m_minDistance; }
    void SetMinDistance(float d) { m_minDistance = d > 0 ? d : 0; }
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float d) { m_maxDistance = d > 0 ? d : 0; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // From the start of the clip. Without a clip it warns and does nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Started and not yet stopped or ended (paused included).
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }

    // Seconds into the clip.
    float Time() const { return m_time; }
    void SetTime(float seconds);

    // A non-looping clip played to its end (not raised by Stop).
    Event<AudioSource&> OnClipEnded;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateFrame() override;

private:
    // The engine's audio; made on demand only when allowed.
    AudioSystem* System(bool create);
    VoiceSettings Settings() const;
    void EndVoice();
    float EffectiveVolume() const { return m_mute ? 0.0f : m_volume; }

    AudioClipPtr m_clip;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    float m_spatialBlend = 0;
    bool m_mute = false;
    float m_minDistance = 1;
    float m_maxDistance = 500;
    bool m_playOnAwake = false;

    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0;
    int m_playFrame = -1;
    VoiceId m_voice = kNoVoice;
    // Where the device was last told this voice is.
    VoiceId m_sentVoice = kNoVoice;
    Vector3 m_sentPosition;
    Ref<AudioSystem> m_system;
};

}  // namespace engine
