/*
 * Decides which object the event system has selected while one screen is up, from two inputs:
 * whether a controller is connected and which button the screen wants first. The end of the show,
 * a controller change and UpdateSelection all lead to ComputeSelection. With a controller it
 * restores the stored object or falls back to the initial one; without one it stores the current
 * object and clears the selection.
 */
#include "framework/calyx/ui/UIBaseState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "framework/calyx/input/ControllerManager.h"

namespace calyx {

void UIBaseState::Init(UIManager* kManager) {
    m_kUIManager = kManager;
    if (engine::GameObject* root = m_oRoot.Get()) root->SetActive(false);
}

void UIBaseState::ShowCompleted() {
    UIBaseMenu::ShowCompleted();
    if (m_iControllerMapCategory >= 0) ControllerManager::SwitchToControllerMap(m_iControllerMapCategory);
    // Cleared before computing, so a fresh show starts from the initial selection and not from an
    // object stored during an earlier one.
    m_kPreviouslySelectedObject = nullptr;
    ComputeSelection(ControllerManager::HasController());
}

void UIBaseState::HideInternal() {
    UIBaseMenu::HideInternal();
    m_kPreviouslySelectedObject = nullptr;
    engine::EventSystem::Of(GetEngine()).SetSelectedGameObject(nullptr);
}

void UIBaseState::OnControllersChanged(bool bHasController) { ComputeSelection(bHasController); }

void UIBaseState::ComputeSelection() { ComputeSelection(ControllerManager::HasController()); }

void UIBaseState::ComputeSelection(bool bHasController) {
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    if (bHasController) {
        engine::GameObject* stored = m_kPreviouslySelectedObject.Get();
        // A stored button hidden meanwhile is not brought back.
        if (stored && stored->ActiveInHierarchy()) {
            es.SetSelectedGameObject(stored);
            m_kPreviouslySelectedObject = nullptr;
        } else if (UIBaseSelectable* initial = m_kInitialSelection.Get()) {
            m_kPreviouslySelectedObject = nullptr;
            es.SetSelectedGameObject(initial->SelectionObject());
        }
    } else if (engine::GameObject* current = es.CurrentSelectedGameObject()) {
        // Kept so that a controller connected again later returns to the same button.
        m_kPreviouslySelectedObject = current;
        es.SetSelectedGameObject(nullptr);
    }
}

void UIBaseState::UpdateSelection(UIBaseSelectable* kSelectable) {
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    if (kSelectable && kSelectable->SelectionObject() == es.CurrentSelectedGameObject()) {
        engine::Log::Warning("Trying to select the currently selected obj: {}", kSelectable->SelectionObject()->Name());
        return;
    }
    if (!kSelectable) {
        es.SetSelectedGameObject(nullptr);
        return;
    }
    // Stored even when no controller is connected, since ComputeSelection falls back to it when
    // one arrives.
    m_kInitialSelection = kSelectable;
    // The newest choice wins over a selection stored when the controller went away.
    m_kPreviouslySelectedObject = nullptr;
    ComputeSelection();
}

}  // namespace calyx
