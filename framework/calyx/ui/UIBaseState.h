#pragma once
// One screen of a UIManager. Its show completion selects the initial button when a
// controller is connected (touch play shows no highlighted button); its hide clears the
// selection. With a category set, the completed show switches the controller maps to it.

#include "engine/core/Object.h"
#include "framework/calyx/ui/UIBaseMenu.h"

namespace calyx {

class UIManager;

class UIBaseState : public UIBaseMenu {
public:
    virtual void Init(UIManager* kManager);
    virtual void OnControllersChanged(bool bHasController);
    virtual void UpdateSelection(UIBaseSelectable* kSelectable);
    virtual void ComputeSelection();
    virtual void ComputeSelection(bool bHasController);
    virtual bool PreventDeselection() const { return m_bPreventDeselection; }

    UIManager* GetUIManager() const { return m_kUIManager; }

    bool m_bPreventDeselection = true;
    // The controller-map category this screen plays in; -1 leaves the maps alone.
    int m_iControllerMapCategory = -1;

protected:
    void ShowCompleted() override;
    void HideInternal() override;

    engine::Ref<engine::GameObject> m_kPreviouslySelectedObject;

private:
    UIManager* m_kUIManager = nullptr;  // owns this state's lifetime in its scene
};

}  // namespace calyx
