#include "game/ui/popups/PopupBase.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/input/InputConsts.h"

namespace duskmere {

using calyx::ControllerManager;

void PopupBase::SetLabel(engine::Text* kLabel, const std::string& sText) {
    // Only a changed text is set: a new string lays the label out again.
    if (kLabel && kLabel->GetText() != sText) kLabel->SetText(sText);
}

void PopupBase::Setup(const std::string& sTitle, const std::string&, const std::string& sMessage, Callback fnYesOk,
                      Callback fnNoCancel) {
    SetLabel(m_uiTitleLabel.Get(), sTitle);
    SetLabel(m_uiMessageLabel.Get(), sMessage);
    // This showing's caller is the one answered, whoever showed the popup before.
    m_clbYesOk = std::move(fnYesOk);
    m_clbNoCancel = std::move(fnNoCancel);
}

void PopupBase::OnEnable() {
    calyx::UIBaseMenu::OnEnable();
    m_iControllersToken = ControllerManager::OnControllersChanged.Subscribe([this](bool bHas) {
        if (bHas && m_bCanClick) SelectInitial();
    });
}

void PopupBase::OnDisable() {
    calyx::UIBaseMenu::OnDisable();
    if (m_iControllersToken) ControllerManager::OnControllersChanged.Unsubscribe(m_iControllersToken);
    m_iControllersToken = 0;
    m_clbYesOk = nullptr;
    m_clbNoCancel = nullptr;
    m_bCanClick = false;
    if (m_bMapPushed) ControllerManager::PopControllerMap();
    m_bMapPushed = false;
}

void PopupBase::ShowInternal() {
    calyx::UIBaseMenu::ShowInternal();
    // Shown again while up: the map is pushed once, so the pop returns to the screen's map.
    if (!m_bMapPushed) {
        ControllerManager::PushControllerMap(calyx::InputConsts::Category::Popup);
        m_bMapPushed = true;
    }
    OnShow.Raise();
}

void PopupBase::ShowCompleted() {
    calyx::UIBaseMenu::ShowCompleted();
    m_bCanClick = true;
    if (ControllerManager::HasController()) SelectInitial();
    OnShowCompleted.Raise();
}

void PopupBase::SelectInitial() {
    calyx::UIBaseSelectable* initial = m_kInitialSelection.Get();
    if (!initial) return;
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    engine::GameObject* current = es.CurrentSelectedGameObject();
    if (current && current != initial->SelectionObject()) m_kScreenSelection = current;
    es.SetSelectedGameObject(initial->SelectionObject());
}

void PopupBase::HideInternal() {
    m_bCanClick = false;
    calyx::UIBaseMenu::HideInternal();
    if (m_bMapPushed) ControllerManager::PopControllerMap();
    m_bMapPushed = false;
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    engine::GameObject* back = m_kScreenSelection.Get();
    m_kScreenSelection = nullptr;
    es.SetSelectedGameObject(back && back->ActiveInHierarchy() ? back : nullptr);
}

void PopupBase::HideCompleted() {
    calyx::UIBaseMenu::HideCompleted();
    OnHideCompleted.Raise();
}

void PopupBase::OnOkYesConfirm_Clicked() { Answer(true); }
void PopupBase::OnNoCancel_Clicked() { Answer(false); }

void PopupBase::AnswerReplaced() {
    Callback fn = std::move(m_clbNoCancel);
    const bool bHadCaller = m_clbYesOk || fn;
    m_clbYesOk = nullptr;
    m_clbNoCancel = nullptr;
    if (fn) fn();
    if (bHadCaller) OnNegativeResponse.Raise();
}

void PopupBase::Answer(bool bPositive) {
    if (!m_bCanClick) return;
    m_bCanClick = false;
    // Taken out first: the answer may show this popup again for a new caller.
    Callback fn = std::move(bPositive ? m_clbYesOk : m_clbNoCancel);
    m_clbYesOk = nullptr;
    m_clbNoCancel = nullptr;
    if (fn) fn();
    (bPositive ? OnPositiveResponse : OnNegativeResponse).Raise();
    // A callback that showed this popup again (or another in its place) has settled it.
    if (IsShowing() || IsHiding()) return;
    Hide();
    OnHide.Raise();
}

}  // namespace duskmere
