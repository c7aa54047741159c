#pragma once
// Bodrin's spot at the centre of the rings. The controller keeps its object inactive until
// ring 1 exists, then moves it onto the ring's monster position and parents it under the
// ring so it turns with it. Bodrin sleeps there: the snoring loop, with a snore at every
// turn of it, paused with the match. (The lives counter and the reactions to pokes and lost
// lives come later.)

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "game/match/BaseGameplayManager.h"

namespace duskmere {

class PlayerBase : public BaseGameplayManager {
public:
    engine::Ref<calyx::SpriteAnimation> m_kAnimations;
    calyx::SpriteAnimationDataPtr m_kAnimIdle;
    std::vector<calyx::SpriteAnimationDataPtr> m_akPokes;
    engine::AudioClipPtr m_kAudioRonf;
    float m_kAudioRonfVolumeScale = 0.5f;
    calyx::AudioClipVariants m_kAudioPoke;
    // Kept upright while the ring under Bodrin turns.
    engine::Ref<engine::Transform> m_tUpright;

    // Plays the snore at the base's position.
    void OnRonfAnimationStart();

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;

private:
    void PlayIdle();
};

}  // namespace duskmere
