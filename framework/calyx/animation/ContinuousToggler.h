#pragma once
// Shows one of its items at a time and moves on to the next every interval of real time,
// so it keeps cycling through a pause of the game. Disabling stops the cycle and leaves the
// items as they are.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace calyx {

class ContinuousToggler : public engine::Component {
public:
    virtual void Pause() { m_bPaused = true; }
    virtual void Resume() { m_bPaused = false; }
    // Shows the initial item and, with two items or more and an interval, starts cycling.
    virtual void Play();
    virtual void Stop();
    void ResetTimer() {}

    bool Paused() const { return m_bPaused; }
    std::int32_t CurrentItemIndex() const { return m_iCurrentItemIndex; }

    // ---- authored ----
    std::vector<engine::Ref<engine::GameObject>> m_akItems;
    std::int32_t m_iInitialItemIndex = 0;
    // Real seconds per item.
    float m_fInterval = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnCycleBegin() {}
    virtual void OnToggle(std::int32_t iIndex);

    engine::RoutineHandle m_cRoutine;

private:
    engine::Routine Cycle();

    bool m_bPaused = false;
    std::int32_t m_iCurrentItemIndex = 0;
};

}  // namespace calyx
