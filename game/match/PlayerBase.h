#pragma once
// Bodrin's spot at the centre of the rings. The controller keeps its object inactive until
// ring 1 exists, then moves it onto the ring's monster position and parents it under the
// ring so it turns with it. Bodrin sleeps there: the snoring loop, with a snore at every
// turn of it, paused with the match; he startles when lives are lost, and the lost or won
// lives show as a burst over him. (The lives counter, its heart popups and poking him with
// a tap come with the in-match UI.)

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "game/core/BaseGameplayManager.h"

namespace duskmere {

class PlayerBase : public BaseGameplayManager {
public:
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

    bool m_bBodrinTouched = true;
};

}  // namespace duskmere
