#pragma once
// A button element: shown and hidden like any element, interactable only between the end
// of its show and the start of its hide when m_bAutoInteractivity is set. PointerClick
// presses it through the event system exactly as a tap would, so a controller action can.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "framework/calyx/ui/UIBase.h"

namespace calyx {

class UIBaseSelectable : public UIBase {
public:
    engine::Button* Button() const { return m_kButton.Get(); }
    void SetButton(engine::Button* kButton) { m_kButton = kButton; }
    // The object the event system selects for this element.
    engine::GameObject* SelectionObject() const;

    void PointerClick();
    void PointerClick(engine::PointerEventData& data);

    engine::Ref<engine::Button> m_kButton;
    bool m_bAutoInteractivity = false;

protected:
    void OnCreate() override;
    void ShowCompleted() override;
    void HideInternal() override;
    void HideCompleted() override;
    virtual void PointerClickInternal();

private:
    void SetAutoInteractable(bool bOn);
};

}  // namespace calyx
