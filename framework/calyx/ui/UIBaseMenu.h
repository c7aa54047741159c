#pragma once
// An element that groups sub-elements, buttons and input bindings and switches them
// together: its show waits for every sub-element's show; its buttons are interactable and
// its bindings registered only from the end of its show to the start of its hide.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/calyx/input/InputActionBinder.h"
#include "framework/calyx/ui/UIBase.h"
#include "framework/calyx/ui/UIBaseSelectable.h"

namespace calyx {

class UIBaseMenu : public UIBase {
public:
    virtual void AddBaseElement(UIBase* kBase);
    virtual void RemoveBaseElement(UIBase* kBase);
    virtual void AddSelectableElement(UIBaseSelectable* kSelectable);
    virtual void RemoveSelectableElement(UIBaseSelectable* kSelectable);
    virtual void ShowBaseElement(UIBase* kBase, bool bShouldWait);
    virtual void HideBaseElement(UIBase* kBase, bool bShouldWait);

    // A binding registered while the menu is shown; the menu owns it.
    InputActionBinder& AddInputBinding(InputActionBinder::InputActionBinderEvent fnCallback,
                                       engine::InputActionEventType eType, int iAction);
    // How many of this menu's bindings are registered now.
    int RegisteredBindingCount() const;

    std::vector<engine::Ref<UIBase>> Bases;
    std::vector<engine::Ref<UIBaseSelectable>> Selectables;
    engine::Ref<UIBaseSelectable> m_kInitialSelection;
    // Authored lists, appended to Bases and Selectables when the menu is created.
    std::vector<engine::Ref<UIBase>> m_akBases;
    std::vector<engine::Ref<UIBaseSelectable>> m_akSelectables;
    std::vector<std::unique_ptr<InputActionBinder>> m_akInputActionBinder;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void ShowInternal() override;
    void ShowCompleted() override;
    void HideInternal() override;

    void SetButtonsInteractable(bool bOn);
    void RegisterBindings();
    void DeregisterBindings();
};

}  // namespace calyx
