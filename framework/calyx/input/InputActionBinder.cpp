#include "framework/calyx/input/InputActionBinder.h"

#include "framework/calyx/input/ControllerManager.h"

namespace calyx {

void InputActionBinder::Register() {
    if (m_bRegistered || !ControllerManager::IsInitializated()) return;
    ControllerManager::AddInputEventDelegate(
        [this](const engine::InputActionEventData& data) {
            if (m_kCallback) m_kCallback(data);
        },
        m_eInputActionEventType, m_iAction, this);
    m_bRegistered = true;
}

void InputActionBinder::Deregister() {
    if (!m_bRegistered) return;
    ControllerManager::RemoveInputEventDelegate(static_cast<const void*>(this));
    m_bRegistered = false;
}

}  // namespace calyx
