#pragma once
// Bodrin's spot at the centre of the rings. The controller keeps its object inactive until
// ring 1 exists, then moves it onto the ring's monster position and parents it under the
// ring so it turns with it. Bodrin sleeps there: the snoring loop, with a snore at every
// turn of it, paused with the match; he startles when lives are lost or when a tap pokes
// him, and the lost or won lives show as a burst over him. The lives counter floats near
// his belly and a heart pop-up shows every change of lives with its sign.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RaycastHit.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "framework/calyx/pools/Pool.h"
#include "game/core/BaseGameplayManager.h"
#include "game/match/LivesDisplay.h"

namespace engine {
struct PointerEventData;
class Transform;
}  // namespace engine

namespace duskmere {

class PlayerBase : public BaseGameplayManager {
public:
    static constexpr int mk_iBodrinLayer = 11;
    // Layers of the colliders a tap on Bodrin is tested against.
    std::uint32_t m_oBodrinLayer = 1u << mk_iBodrinLayer;
    // Parent of the counter and the pop-ups, on the interface canvas.
    engine::Ref<engine::Transform> m_tUIFeedback;
    engine::Ref<HeartAndLives> m_kLifeMold;
    int m_iLifePoolSize = 1;
    engine::Ref<engine::Transform> m_tLivesPositioner;
    // The template of the counter; replaced by its copy under m_tUIFeedback when created.
    engine::Ref<LifeOverBelly> m_kLives;
    engine::Ref<calyx::SpriteAnimation> m_kAnimations;
    calyx::SpriteAnimationDataPtr m_kAnimIdle;
    std::vector<calyx::SpriteAnimationDataPtr> m_akPokes;
    engine::AudioClipPtr m_kAudioRonf;
    float m_kAudioRonfVolumeScale = 0.5f;
    calyx::AudioClipVariants m_kAudioPoke;
    engine::Ref<engine::ParticleSystem> m_kVFXDamage;
    engine::Ref<engine::ParticleSystem> m_kVFXLife;

    // Plays the snore at the base's position.
    void OnRonfAnimationStart();
    // A reaction picked at random, played once, then back to sleep.
    void Poke();
    // True while Bodrin is reacting or tapping him is not allowed (before and after the match).
    bool IsBodrinTouched() const { return m_bBodrinTouched; }
    // Pokes him when a ray through the screen point meets his collider.
    void CheckBodrinTouch(engine::Vector2 vScreen);
    LifeOverBelly* LivesCounter() const { return m_kLives.Get(); }
    const calyx::Pool<HeartAndLives>& LifeFeedbacks() const { return m_pLifeFeedbacks; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;

private:
    void PlayIdle();
    void OnLifeChanged(int iChange);
    void OnWorldPointerDown(const engine::PointerEventData& kData);

    calyx::Pool<HeartAndLives> m_pLifeFeedbacks;
    std::vector<engine::RaycastHit> m_akHits;
    bool m_bBodrinTouched = true;
    bool m_bPointerSubscribed = false;
};

}  // namespace duskmere
