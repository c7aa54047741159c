#pragma once
// An authored binding of one action to a callback; menus register theirs while shown.

#include <functional>

#include "engine/input/InputMapper.h"

namespace calyx {

class InputActionBinder {
public:
    using InputActionBinderEvent = std::function<void(const engine::InputActionEventData&)>;

    InputActionBinder() = default;
    InputActionBinder(InputActionBinderEvent kCallback, engine::InputActionEventType eType, int iAction)
        : m_kCallback(std::move(kCallback)), m_eInputActionEventType(eType), m_iAction(iAction) {}
    ~InputActionBinder() { Deregister(); }
    InputActionBinder(const InputActionBinder&) = delete;
    InputActionBinder& operator=(const InputActionBinder&) = delete;

    void Register();
    void Deregister();
    bool IsRegistered() const { return m_bRegistered; }

    InputActionBinderEvent m_kCallback;
    engine::InputActionEventType m_eInputActionEventType = engine::InputActionEventType::ButtonJustPressed;
    int m_iAction = 0;

private:
    bool m_bRegistered = false;
};

}  // namespace calyx
