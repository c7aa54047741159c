/*
 * Hosts the screens and drives the one selection they share. A change of state hides the current
 * screen, swaps the current and previous references and shows the next, either at once or in a
 * routine that waits for the hide to end. Input delegates registered on enable move or press the
 * selection through the event system, while OnFrame puts a lost selection back. Controller changes
 * are passed to the current screen only.
 */
#include "framework/calyx/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/input/InputConsts.h"

namespace calyx {

namespace Action = InputConsts::Action;
using engine::InputActionEventType;

// The subscribed lambda captures this, so it must not outlive the manager. A token of 0 means
// OnDisable has already unsubscribed.
UIManager::~UIManager() {
    if (m_iControllersToken) ControllerManager::OnControllersChanged.Unsubscribe(m_iControllersToken);
}

void UIManager::OnCreate() {
    m_kEventSystem = &engine::EventSystem::Of(GetEngine());
    for (const engine::Ref<UIBaseState>& r : m_akStates)
        if (UIBaseState* s = r.Get()) s->Init(this);
}

void UIManager::OnEnable() {
    m_iControllersToken = ControllerManager::OnControllersChanged.Subscribe([this](bool b) { OnControllersChanged(b); });
    // Delegates are added only if input is initialised at this moment, and m_bDelegates records it
    // so that OnDisable removes just what was added.
    if (m_bRouteNavigation && ControllerManager::IsInitializated()) {
        const void* owner = this;
        auto nav = [this](engine::MoveDirection d) {
            return [this, d](const engine::InputActionEventData&) { Navigate(d); };
        };
        ControllerManager::AddInputEventDelegate(nav(engine::MoveDirection::Right), InputActionEventType::ButtonJustPressed,
                                                 Action::UIHorizontal, owner);
        ControllerManager::AddInputEventDelegate(nav(engine::MoveDirection::Left),
                                                 InputActionEventType::NegativeButtonJustPressed, Action::UIHorizontal, owner);
        ControllerManager::AddInputEventDelegate(nav(engine::MoveDirection::Up), InputActionEventType::ButtonJustPressed,
                                                 Action::UIVertical, owner);
        ControllerManager::AddInputEventDelegate(nav(engine::MoveDirection::Down),
                                                 InputActionEventType::NegativeButtonJustPressed, Action::UIVertical, owner);
        ControllerManager::AddInputEventDelegate(
            [this](const engine::InputActionEventData&) {
                if (!m_kEventSystem) return;
                if (m_kEventSystem->CurrentSelectedGameObject())
                    m_kEventSystem->Submit();
                else
                    SelectForKeys();
            },
            InputActionEventType::ButtonJustPressed, Action::UISubmit, owner);
        m_bDelegates = true;
    }
}

void UIManager::OnDisable() {
    if (m_iControllersToken) ControllerManager::OnControllersChanged.Unsubscribe(m_iControllersToken);
    m_iControllersToken = 0;
    // The pointer used as owner on registration removes all five delegates in one call.
    if (m_bDelegates) ControllerManager::RemoveInputEventDelegate(static_cast<const void*>(this));
    m_bDelegates = false;
}

void UIManager::OnFrame() {
    if (!m_kEventSystem || !PreventDeselection()) return;
    // Touch play keeps no selection on purpose; only a controller-driven menu is held to one.
    if (!ControllerManager::HasController()) {
        m_oSelected = nullptr;
        return;
    }
    if (engine::GameObject* current = m_kEventSystem->CurrentSelectedGameObject()) {
        m_oSelected = current;
        return;
    }
    engine::GameObject* remembered = m_oSelected.Get();
    if (!remembered) return;
    // A button that went away with its screen is not brought back.
    const engine::Selectable* sel = remembered->GetComponent<engine::Selectable>();
    if (!remembered->ActiveInHierarchy() || (sel && !sel->IsInteractable())) {
        m_oSelected = nullptr;
        return;
    }
    m_kEventSystem->SetSelectedGameObject(remembered);
}

void UIManager::Swap(UIBaseState* kState) {
    m_kPreviousState = m_kCurrentState;
    m_kCurrentState = kState;
    // The old screen's selection must not be restored on the new one.
    m_oSelected = nullptr;
}

void UIManager::ChangeState(UIBaseState* kState) {
    // A null state is accepted: the current screen is hidden and none takes its place.
    if (kState == m_kCurrentState.Get()) return;
    if (UIBaseState* current = m_kCurrentState.Get()) current->Hide();
    Swap(kState);
    if (kState) kState->Show();
}

engine::RoutineHandle UIManager::ChangeStateAsync(UIBaseState* kState) {
    if (!IsActiveAndEnabled()) return {};
    return StartRoutine(ChangeStateRoutine(engine::Ref<UIBaseState>(kState)));
}

engine::Routine UIManager::ChangeStateRoutine(engine::Ref<UIBaseState> kState) {
    if (UIBaseState* current = m_kCurrentState.Get()) {
        // A reference of its own, because the screen may be destroyed during the wait; that ends
        // the wait too.
        engine::Ref<UIBaseState> hiding(current);
        current->Hide();
        // At least one frame passes between the hide and the show, even when the hide has no
        // transition.
        co_await engine::NextFrame();
        for (;;) {
            const UIBaseState* s = hiding.Get();
            if (!s || !s->IsInTransition()) break;
            co_await engine::NextFrame();
        }
    }
    // Resolved only after the wait. If the requested screen is gone by then, the manager ends up
    // with no current state. Until the swap, CurrentState still returns the screen being hidden.
    UIBaseState* next = kState.Get();
    Swap(next);
    if (next) next->Show();
}

// Restoring twice toggles: after A then B, the first call shows A and remembers B, the second
// shows B again. With no previous state it only hides the current one.
void UIManager::RestorePreviousState() { ChangeState(m_kPreviousState.Get()); }

engine::RoutineHandle UIManager::RestorePreviousStateAsync() { return ChangeStateAsync(m_kPreviousState.Get()); }

void UIManager::Navigate(engine::MoveDirection eDirection) {
    if (!m_kEventSystem) return;
    if (m_kEventSystem->CurrentSelectedGameObject())
        m_kEventSystem->Move(eDirection);
    else
        SelectForKeys();
}

void UIManager::SelectForKeys() {
    // Without a controller a screen keeps no selection (touch play); the first menu key of a
    // keyboard player brings the screen's own choice back, the next one acts on it.
    UIBaseState* s = m_kCurrentState.Get();
    // Passing true takes the controller branch of ComputeSelection although no controller need be
    // connected. A screen in transition is left alone, as its buttons are not ready yet.
    if (s && s->IsShown() && !s->IsInTransition()) s->ComputeSelection(true);
}

void UIManager::OnControllersChanged(bool bHasController) {
    if (UIBaseState* s = m_kCurrentState.Get()) s->OnControllersChanged(bHasController);
}

bool UIManager::PreventDeselection() const {
    const UIBaseState* s = m_kCurrentState.Get();
    return s && s->PreventDeselection();
}

}  // namespace calyx
