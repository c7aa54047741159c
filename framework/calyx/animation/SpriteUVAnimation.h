#pragma once
// Sweeps an image's texture across it (the flare of a button): the texture slides from just
// off one side to just off the other at a speed, then rests a random pause and sweeps again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace calyx {

class SpriteUVAnimation : public engine::Component {
public:
    void Play();
    void Stop();
    bool Shown() const { return m_bShown; }

    bool m_bPlayOnAwake = true;
    engine::Ref<engine::Image> m_kTarget;
    engine::Vector2 m_vSpeed{-5, 0};
    engine::Vector2 m_vDelayBoundaries{3, 6};

    engine::Vector2 StartOffset() const { return m_vStartOffset; }
    engine::Vector2 EndOffset() const { return m_vEndOffset; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Sweep();
    void SetOffset(engine::Vector2 v);

    bool m_bShown = false;
    bool m_bCreated = false;
    engine::Vector2 m_vStartOffset;
    engine::Vector2 m_vEndOffset;
    engine::RoutineHandle m_cSweep;
    engine::Random m_kRandom{0xF1A2u};
};

}  // namespace calyx
