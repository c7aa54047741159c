#pragma once
// Clip-based in, out and idle animation of an element, on the engine's Animation component.
// In and out are transitions (an element's show and hide wait for them); idle clips play
// between them, one random clip at a time, optionally in a loop with pauses.

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace calyx {

class UIAnimator : public engine::Component {
public:
    void PlayIn();
    void PlayOut();
    // The component plays the in or the out clip.
    bool IsTransitioning() const;
    void PlayIdle();
    void PlayIdleLoop();
    void StopIdleLoop();
    void SetPlaySpeed(float fSpeed);
    void SetClipSpeed(const std::string& sClip, float fSpeed);
    bool IsPlaying() const;

    // Authored: clip names on m_oAnimator (empty: none).
    engine::Ref<engine::Animation> m_oAnimator;
    std::string m_aAnimationIn;
    std::string m_aAnimationOut;
    bool m_bAutoIdleLoopAfterIn = false;
    bool m_bDeactivateAfterOut = true;
    std::vector<std::string> m_aaAnimationIdle;
    float m_fIdleLoopDelay = 0;
    engine::Vector2 m_vIdleLoopDelayLimits{0, 0};

private:
    engine::Routine PlayClip(std::string sClip, int iThen);
    engine::Routine IdleLoop();
    const std::string& RandomIdle();
    bool Start(engine::Routine r);

    // Idle picks draw from their own stream so a screen never shifts the match's random numbers.
    engine::Random m_kRandom{0x1D1Eu};
};

}  // namespace calyx
