#include "framework/calyx/ui/Alert.h"

namespace calyx {

void Alert::OnCreate() {
    BasePopUp::OnCreate();
    // Its own root, so Show works from the inactive state.
    if (!m_oRoot.Get()) m_oRoot = GetGameObject();
    GetGameObject()->SetActive(false);
}

void Alert::SetButtons(bool bOn) {
    for (const engine::Ref<ButtonEffects>& r : m_akButtons)
        if (ButtonEffects* b = r.Get()) b->SetInteractability(bOn);
}

void Alert::ShowInternal() {
    SetButtons(false);
    BasePopUp::ShowInternal();
}

void Alert::ShowCompleted() {
    BasePopUp::ShowCompleted();
    SetButtons(true);
}

void Alert::HideInternal() {
    SetButtons(false);
    BasePopUp::HideInternal();
}

void Alert::ShowOneButton(const std::string& sMessage, Callback fnCallback) {
    if (ButtonEffects* right = m_akButtons[1].Get()) right->GetGameObject()->SetActive(false);
    m_kLeftCallback = std::move(fnCallback);
    m_kRightCallback = nullptr;
    Show(sMessage);
}

void Alert::ShowTwoButtons(const std::string& sMessage, Callback fnLeft, Callback fnRight) {
    if (ButtonEffects* right = m_akButtons[1].Get()) right->GetGameObject()->SetActive(true);
    m_kLeftCallback = std::move(fnLeft);
    m_kRightCallback = std::move(fnRight);
    Show(sMessage);
}

void Alert::Press(Callback& fnStored) {
    // Taken out first: the callback may show the alert again with new callbacks.
    Callback fn = std::move(fnStored);
    fnStored = nullptr;
    if (fn) fn();
    Hide();
}

void Alert::OnLeftClick() { Press(m_kLeftCallback); }
void Alert::OnRightlick() { Press(m_kRightCallback); }

}  // namespace calyx
