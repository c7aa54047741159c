/*
 * Extends the element's transitions to a whole menu: its sub-elements show and hide with it, and
 * each adds a condition that keeps the menu waiting for it. Buttons and input bindings follow the
 * transition, coming on only when a show completes and going off as a hide starts. Elements can be
 * authored or added by code, and both kinds end up in the same lists.
 */
#include "framework/calyx/ui/UIBaseMenu.h"

#include <algorithm>

namespace calyx {

void UIBaseMenu::OnCreate() {
    UIBase::OnCreate();
    // Appended rather than assigned, so elements added by code before OnCreate are kept.
    Bases.insert(Bases.end(), m_akBases.begin(), m_akBases.end());
    Selectables.insert(Selectables.end(), m_akSelectables.begin(), m_akSelectables.end());
}

void UIBaseMenu::OnFirstFrame() {
    UIBase::OnFirstFrame();
    // Buttons start off; ShowCompleted turns them on.
    SetButtonsInteractable(false);
}

void UIBaseMenu::OnDisable() {
    UIBase::OnDisable();
    // Switched off without a hide (a parent or the scene went away): no binding may outlive it.
    DeregisterBindings();
}

void UIBaseMenu::ShowInternal() {
    UIBase::ShowInternal();
    // The base may return without starting a transition when the object is inactive; showing the
    // sub-elements would then leave conditions that no routine polls.
    if (!IsShowing()) return;
    for (std::size_t i = 0; i < Bases.size(); ++i)
        if (UIBase* b = Bases[i].Get()) ShowBaseElement(b, true);
}

void UIBaseMenu::ShowCompleted() {
    // Clears the finished show first, so the menu no longer counts as in transition when its
    // bindings go live.
    ResetWait();
    SetButtonsInteractable(true);
    RegisterBindings();
}

void UIBaseMenu::HideInternal() {
    UIBase::HideInternal();
    for (std::size_t i = 0; i < Bases.size(); ++i)
        if (UIBase* b = Bases[i].Get()) HideBaseElement(b, true);
    // Off from the start of the hide, so the menu takes no presses while it is leaving.
    SetButtonsInteractable(false);
    DeregisterBindings();
}

void UIBaseMenu::ShowBaseElement(UIBase* kBase, bool bShouldWait) {
    if (!kBase) return;
    kBase->Show();
    if (!bShouldWait) return;
    engine::Ref<UIBase> ref(kBase);
    // Holds a Ref instead of the raw pointer: if the element is gone, the condition reads false
    // and the menu is not kept waiting.
    AddWaitingCondition([ref] {
        const UIBase* b = ref.Get();
        return b && b->IsInTransition();
    });
}

void UIBaseMenu::HideBaseElement(UIBase* kBase, bool bShouldWait) {
    if (!kBase) return;
    kBase->Hide();
    if (!bShouldWait) return;
    engine::Ref<UIBase> ref(kBase);
    AddWaitingCondition([ref] {
        const UIBase* b = ref.Get();
        return b && b->IsInTransition();
    });
}

// Only listed here; the element is shown or hidden with the menu's next transition.
void UIBaseMenu::AddBaseElement(UIBase* kBase) { Bases.emplace_back(kBase); }
void UIBaseMenu::RemoveBaseElement(UIBase* kBase) {
    // Removes every entry for the element, so one added twice is gone after a single call.
    std::erase_if(Bases, [kBase](const engine::Ref<UIBase>& r) { return r.Get() == kBase; });
}
void UIBaseMenu::AddSelectableElement(UIBaseSelectable* kSelectable) { Selectables.emplace_back(kSelectable); }
void UIBaseMenu::RemoveSelectableElement(UIBaseSelectable* kSelectable) {
    std::erase_if(Selectables, [kSelectable](const engine::Ref<UIBaseSelectable>& r) { return r.Get() == kSelectable; });
}

InputActionBinder& UIBaseMenu::AddInputBinding(InputActionBinder::InputActionBinderEvent fnCallback,
                                               engine::InputActionEventType eType, int iAction) {
    // Each binder is allocated on its own, so the returned reference stays valid when the vector
    // grows.
    m_akInputActionBinder.push_back(std::make_unique<InputActionBinder>(std::move(fnCallback), eType, iAction));
    InputActionBinder& b = *m_akInputActionBinder.back();
    // A binding added while the menu is up is live at once, like the others.
    if (IsShown() && !IsInTransition()) b.Register();
    return b;
}

int UIBaseMenu::RegisteredBindingCount() const {
    return static_cast<int>(std::count_if(m_akInputActionBinder.begin(), m_akInputActionBinder.end(),
                                          [](const auto& b) { return b && b->IsRegistered(); }));
}

void UIBaseMenu::SetButtonsInteractable(bool bOn) {
    for (const engine::Ref<UIBaseSelectable>& r : Selectables)
        if (UIBaseSelectable* s = r.Get())
            if (engine::Button* b = s->Button()) b->SetInteractable(bOn);
}

void UIBaseMenu::RegisterBindings() {
    // Binders without a callback are passed over, as they have nothing to run.
    for (const auto& b : m_akInputActionBinder)
        if (b && b->m_kCallback) b->Register();
}

void UIBaseMenu::DeregisterBindings() {
    // Runs at the start of a hide and again on disable, so Deregister is also called on binders
    // that are already off.
    for (const auto& b : m_akInputActionBinder)
        if (b) b->Deregister();
}

}  // namespace calyx
