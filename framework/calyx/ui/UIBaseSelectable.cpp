/*
 * Ties the button's interactability to the element's show and hide, and turns PointerClick into a
 * click event sent to the button's object. With m_bAutoInteractivity off the button's interactable
 * state is never touched here.
 */
#include "framework/calyx/ui/UIBaseSelectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace calyx {

engine::GameObject* UIBaseSelectable::SelectionObject() const {
    const engine::Button* b = m_kButton.Get();
    return b ? b->GetGameObject() : GetGameObject();
}

void UIBaseSelectable::SetAutoInteractable(bool bOn) {
    if (!m_bAutoInteractivity) return;
    if (engine::Button* b = m_kButton.Get()) b->SetInteractable(bOn);
}

void UIBaseSelectable::OnCreate() {
    UIBase::OnCreate();
    SetAutoInteractable(false);
}

void UIBaseSelectable::ShowCompleted() {
    ResetWait();
    SetAutoInteractable(true);
}

// The button is switched off before the base hide begins, so it takes no press while the element
// is still on its way out.
void UIBaseSelectable::HideInternal() {
    SetAutoInteractable(false);
    UIBase::HideInternal();
}

void UIBaseSelectable::HideCompleted() { ResetWait(); }

void UIBaseSelectable::PointerClick() { PointerClickInternal(); }
void UIBaseSelectable::PointerClick(engine::PointerEventData&) { PointerClickInternal(); }

void UIBaseSelectable::PointerClickInternal() {
    engine::Button* b = m_kButton.Get();
    if (!b) return;
    engine::EventSystem::Of(GetEngine()).SendPointerClick(b->GetGameObject());
}

}  // namespace calyx
