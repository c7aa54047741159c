#include "framework/calyx/animation/ContinousSpriteAnimation.h"

#include <memory>

#include "framework/calyx/ui/UIUtilities.h"

namespace calyx {

void ContinousSpriteAnimation::OnEnable() {
    StopAllRoutines();
    StartRoutine(Cycle());
}

void ContinousSpriteAnimation::OnDisable() { StopAllRoutines(); }

SpriteAnimationDataPtr ContinousRandomicSpriteAnimation::NextClip() {
    if (m_akData.empty()) return nullptr;
    return m_akData[static_cast<std::size_t>(m_kRandom.Range(0, static_cast<int>(m_akData.size())))];
}

engine::Routine ContinousSpriteAnimation::Cycle() {
    // One flag shared with the sequence's callback; it outlives either side.
    auto done = std::make_shared<bool>(false);
    auto finished = [done] { return *done; };
    while (IsActiveAndEnabled()) {
        SpriteAnimationDataPtr clip = NextClip();
        if (!clip || !clip->IsValid()) co_return;
        *done = false;
        engine::RoutineHandle h = UIUtilities::PlaySpriteAnimation(m_kTarget.Get(), clip, m_bReverse, [done] { *done = true; });
        // Without the host nothing plays; do not spin.
        if (!h.IsRunning() && !*done) co_return;
        co_await engine::Until(finished);
        if (m_fDelay != 0) co_await engine::Seconds(m_fDelay);
        if (m_vDelay.x != 0 || m_vDelay.y != 0) co_await engine::Seconds(m_kRandom.Range(m_vDelay.x, m_vDelay.y));
        OnCycleEnd();
    }
}

}  // namespace calyx
