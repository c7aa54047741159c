#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (m_interactable == on) return;
    m_interactable = on;
    // A control that cannot be used must not keep the controller's selection.
    if (!on) {
        if (EventSystem* es = EventSystem::Find(GetEngine()))
            if (es->CurrentSelectedGameObject() == GetGameObject() && !es->AlreadySelecting()) es->SetSelectedGameObject(nullptr);
    }
    if (IsActiveAndEnabled()) RefreshState();
}

bool Selectable::IsInteractable() const {
    return m_interactable && GetGameObject() && CanvasGroup::GroupsAllowInteraction(*GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    if (IsActiveAndEnabled()) RefreshState(true);
}

Selectable* Selectable::FindSelectable(MoveDirection dir) const {
    if (m_navigation.mode != Navigation::Mode::Explicit) return nullptr;
    switch (dir) {
        case MoveDirection::Up: return m_navigation.selectOnUp.Get();
        case MoveDirection::Down: return m_navigation.selectOnDown.Get();
        case MoveDirection::Left: return m_navigation.selectOnLeft.Get();
        case MoveDirection::Right: return m_navigation.selectOnRight.Get();
        case MoveDirection::None: break;
    }
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const { return FindSelectable(MoveDirection::Up); }
Selectable* Selectable::FindSelectableOnDown() const { return FindSelectable(MoveDirection::Down); }
Selectable* Selectable::FindSelectableOnLeft() const { return FindSelectable(MoveDirection::Left); }
Selectable* Selectable::FindSelectableOnRight() const { return FindSelectable(MoveDirection::Right); }

void Selectable::Select() {
    EventSystem& es = EventSystem::Of(GetEngine());
    if (es.AlreadySelecting()) return;
    es.SetSelectedGameObject(GetGameObject());
}

SelectionState Selectable::CurrentSelectionState() const { return StateFor(IsInteractable()); }

SelectionState Selectable::StateFor(bool interactable) const {
    if (!interactable) return SelectionState::Disabled;
    if (m_pointerDown || m_pressedHold > 0) return SelectionState::Pressed;
    if (m_hasSelection) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::RefreshInFrame(bool groupsPossible) {
    const GameObject* go = GetGameObject();
    const bool interactable =
        m_interactable && go && (!groupsPossible || CanvasGroup::GroupsAllowInteraction(*go));
    const SelectionState state = StateFor(interactable);
    if (m_hasShown && state == m_shownState) return false;
    m_shownState = state;
    m_hasShown = true;
    DoStateTransition(state, false);
    return true;
}

void Selectable::RefreshState(bool instant) {
    SelectionState state = CurrentSelectionState();
    if (m_hasShown && state == m_shownState && !instant) return;
    m_shownState = state;
    m_hasShown = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (m_transition != Transition::ColorTint) return;
    Graphic* g = m_targetGraphic.Get();
    if (!g) return;
    Color c = m_colors.normal;
    switch (state) {
        case SelectionState::Normal: c = m_colors.normal; break;
        case SelectionState::Highlighted: c = m_colors.highlighted; break;
        case SelectionState::Pressed: c = m_colors.pressed; break;
        case SelectionState::Selected: c = m_colors.selected; break;
        case SelectionState::Disabled: c = m_colors.disabled; break;
    }
    float k = m_colors.colorMultiplier;
    c = {c.r * k, c.g * k, c.b * k, c.a * k};
    g->CrossFadeColor(c, instant ? 0.0f : m_colors.fadeDuration, true, true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != MouseButton::Left) return;
    if (IsInteractable() && m_navigation.mode != Navigation::Mode::None) {
        EventSystem& es = EventSystem::Of(GetEngine());
        if (!es.AlreadySelecting()) es.SetSelectedGameObject(GetGameObject());
    }
    m_pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != MouseButton::Left) return;
    m_pointerDown = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    RefreshState();
}

void Selectable::OnMove(AxisEventData& data) {
    Selectable* target = FindSelectable(data.moveDir);
    if (!target || !target->IsActiveAndEnabled()) return;
    EventSystem& es = EventSystem::Of(GetEngine());
    if (es.AlreadySelecting()) return;
    es.SetSelectedGameObject(target->GetGameObject());
    data.Use();
}

void Selectable::OnEnable() {
    EventSystem& es = EventSystem::Of(GetEngine());
    es.RegisterSelectable(*this);
    m_hasSelection = es.CurrentSelectedGameObject() == GetGameObject();
    RefreshState(true);
}

void Selectable::OnDisable() {
    if (EventSystem* es = EventSystem::Find(GetEngine())) es->UnregisterSelectable(*this);
    m_pointerInside = false;
    m_pointerDown = false;
    m_hasSelection = false;
    m_pressedHold = 0;
    m_shownState = SelectionState::Normal;
    m_hasShown = true;
    DoStateTransition(SelectionState::Normal, true);
}

}  // namespace engine
