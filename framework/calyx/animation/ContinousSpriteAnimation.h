#pragma once
// Interface images that repeat a frame sequence while enabled, with a fixed and a random
// pause after each cycle: forwards, back and forth, or a random clip of a set each time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "framework/calyx/animation/SpriteAnimationData.h"

namespace calyx {

class ContinousSpriteAnimation : public engine::Component {
public:
    bool Reverse() const { return m_bReverse; }
    void SetReverse(bool bReverse) { m_bReverse = bReverse; }

    engine::Ref<engine::Image> m_kTarget;
    SpriteAnimationDataPtr m_kData;
    float m_fDelay = 0;
    engine::Vector2 m_vDelay{0, 0};

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnCycleEnd() {}
    // The clip of the next cycle.
    virtual SpriteAnimationDataPtr NextClip() { return m_kData; }

    engine::Random m_kRandom{0xC1C1u};

private:
    engine::Routine Cycle();
    bool m_bReverse = false;
};

class ContinousPingPongSpriteAnimation : public ContinousSpriteAnimation {
protected:
    void OnCycleEnd() override { SetReverse(!Reverse()); }
};

// Always forwards, a clip drawn at random from the set each cycle.
class ContinousRandomicSpriteAnimation : public ContinousSpriteAnimation {
public:
    std::vector<SpriteAnimationDataPtr> m_akData;

protected:
    SpriteAnimationDataPtr NextClip() override;
};

}  // namespace calyx
