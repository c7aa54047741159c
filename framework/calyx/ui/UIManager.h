#pragma once
// The per-scene host of the UI states: exactly one current state, the previous one
// remembered. It moves the one selection with the controller maps' UIHorizontal and
// UIVertical actions and presses it with UISubmit, and keeps a controller-driven menu from
// losing its selection when the pointer taps empty space.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/InputMapper.h"
#include "engine/ui/EventData.h"
#include "framework/calyx/ui/UIBaseState.h"

namespace engine {
class EventSystem;
}

namespace calyx {

class UIManager : public engine::Component {
public:
    ~UIManager() override;

    UIBaseState* CurrentState() const { return m_kCurrentState.Get(); }
    UIBaseState* PreviousState() const { return m_kPreviousState.Get(); }
    engine::EventSystem* EventSystem() const { return m_kEventSystem; }

    // Hides the current state and shows the new one at the same time; nothing for the current state.
    void ChangeState(UIBaseState* kState);
    // Hides the current state, waits until its transition is over, then shows the new one.
    // Asking for the current state hides and re-shows it.
    engine::RoutineHandle ChangeStateAsync(UIBaseState* kState);
    void RestorePreviousState();
    engine::RoutineHandle RestorePreviousStateAsync();

    virtual void Navigate(engine::MoveDirection eDirection);
    // With nothing selected, selects the current screen's choice (a keyboard player's first key).
    void SelectForKeys();
    virtual void OnControllersChanged(bool bHasController);
    virtual bool PreventDeselection() const;

    // Authored: the states this manager initialises.
    std::vector<engine::Ref<UIBaseState>> m_akStates;
    // When off, the game routes navigation itself.
    bool m_bRouteNavigation = true;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    engine::Ref<engine::GameObject> m_oSelected;

private:
    engine::Routine ChangeStateRoutine(engine::Ref<UIBaseState> kState);
    void Swap(UIBaseState* kState);

    engine::Ref<UIBaseState> m_kCurrentState;
    engine::Ref<UIBaseState> m_kPreviousState;
    engine::EventSystem* m_kEventSystem = nullptr;  // an engine service: outlives every component
    engine::Event<bool>::Token m_iControllersToken = 0;
    bool m_bDelegates = false;
};

}  // namespace calyx
