#pragma once
// A popup: a menu with a title, a message and two answers (yes/OK, no/cancel). Each showing
// answers its caller once, with the callbacks that showing was given, and only after it has
// finished appearing. While it is up the controller plays in the popup map and, with a
// controller connected, its initial button is selected; the screen's selection returns after.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/calyx/ui/UIBaseMenu.h"
#include "game/ui/popups/ePopupType.h"

namespace duskmere {

class PopupBase : public calyx::UIBaseMenu {
public:
    using Callback = std::function<void()>;

    engine::Event<> OnPositiveResponse;
    engine::Event<> OnNegativeResponse;
    engine::Event<> OnShow;
    engine::Event<> OnShowCompleted;
    engine::Event<> OnHide;
    engine::Event<> OnHideCompleted;

    ePopupType PopupType() const { return m_ePopupType; }
    bool CanBeDismissedByTouch() const { return m_bCanBeDismissedByTouch; }
    bool CanClick() const { return m_bCanClick; }

    // The subtitle is kept for the callers' sake; no popup shows one.
    virtual void Setup(const std::string& sTitle, const std::string& sSubtitle, const std::string& sMessage,
                       Callback fnYesOk, Callback fnNoCancel);
    // The answer buttons (and the popup's bindings) call these.
    void OnOkYesConfirm_Clicked();
    void OnNoCancel_Clicked();
    // Another request takes this popup's place: its caller hears no/cancel now, whether or not
    // it had finished appearing; the popup stays as it is.
    void AnswerReplaced();

    ePopupType m_ePopupType = ePopupType::INVALID;
    bool m_bCanBeDismissedByTouch = true;
    engine::Ref<engine::Text> m_uiTitleLabel;
    engine::Ref<engine::Text> m_uiMessageLabel;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ShowInternal() override;
    void ShowCompleted() override;
    void HideInternal() override;
    void HideCompleted() override;

    static void SetLabel(engine::Text* kLabel, const std::string& sText);

    Callback m_clbYesOk;
    Callback m_clbNoCancel;
    bool m_bCanClick = false;

private:
    void Answer(bool bPositive);
    void SelectInitial();

    bool m_bMapPushed = false;
    engine::Ref<engine::GameObject> m_kScreenSelection;
    engine::Event<bool>::Token m_iControllersToken = 0;
};

}  // namespace duskmere
