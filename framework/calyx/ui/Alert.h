#pragma once
// The boot's message box with one or two buttons (index 0 left, 1 right). Each show stores
// the callbacks of that call; a press runs the stored one once, then hides the alert.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/calyx/ui/BasePopUp.h"
#include "framework/calyx/ui/ButtonEffects.h"

namespace calyx {

class Alert : public BasePopUp {
public:
    using Callback = std::function<void()>;

    void ShowOneButton(const std::string& sMessage, Callback fnCallback);
    void ShowTwoButtons(const std::string& sMessage, Callback fnLeft, Callback fnRight);
    void OnLeftClick();
    void OnRightlick();

    std::array<engine::Ref<ButtonEffects>, 2> m_akButtons;
    Callback m_kLeftCallback;
    Callback m_kRightCallback;

protected:
    void OnCreate() override;
    void ShowInternal() override;
    void ShowCompleted() override;
    void HideInternal() override;

private:
    void SetButtons(bool bOn);
    void Press(Callback& fnStored);
};

}  // namespace calyx
