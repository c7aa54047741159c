#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

InputState::InputState() {
    m_touches.reserve(10);
    m_touchStart.reserve(10);
}

void InputState::BeginFrame() {
    // Nothing applied since the last start and no finger down: every per-frame flag is clear.
    if (m_begun && m_revision == m_beganAt && m_touches.empty()) return;
    for (std::size_t i = m_touches.size(); i-- > 0;) {
        Touch& t = m_touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            m_touches.erase(m_touches.begin() + static_cast<std::ptrdiff_t>(i));
            m_touchStart.erase(m_touchStart.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
            m_touchStart[i] = t.position;
        }
    }
    m_mouseDown.reset();
    m_mouseUp.reset();
    m_mouseWheel = 0;
    m_keyDown.reset();
    m_keyUp.reset();
    for (Pad& p : m_pads) {
        p.down.reset();
        p.up.reset();
    }
    m_padsChanged = false;
    m_begun = true;
    m_beganAt = m_revision;
}

const Touch* InputState::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

int InputState::ConnectedGamepadCount() const {
    return static_cast<int>(std::count_if(m_pads.begin(), m_pads.end(), [](const Pad& p) { return p.connected; }));
}

void InputState::ApplyTouch(const TouchEvent& e) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (it == m_touches.end()) {
        // A finger we never saw begin still counts from where it is now.
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) return;
        m_touches.push_back({e.fingerId, TouchPhase::Began, e.position, {}});
        m_touchStart.push_back(e.position);
        return;
    }
    auto i = static_cast<std::size_t>(it - m_touches.begin());
    it->position = e.position;
    it->deltaPosition = e.position - m_touchStart[i];
    switch (e.phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A touch that began this frame stays Began until the next frame.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            it->phase = e.phase;
            break;
    }
}

void InputState::Apply(const InputEvent& event) {
    ++m_revision;
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TouchEvent>) {
                ApplyTouch(e);
            } else if constexpr (std::is_same_v<T, MouseMoveEvent>) {
                m_mousePosition = e.position;
            } else if constexpr (std::is_same_v<T, MouseWheelEvent>) {
                m_mouseWheel += e.delta;
            } else if constexpr (std::is_same_v<T, MouseButtonEvent>) {
                auto i = Index(e.button);
                if (i >= m_mouseHeld.size()) return;
                if (e.down && !m_mouseHeld[i]) m_mouseDown[i] = true;
                if (!e.down && m_mouseHeld[i]) m_mouseUp[i] = true;
                m_mouseHeld[i] = e.down;
            } else if constexpr (std::is_same_v<T, KeyEvent>) {
                auto i = Index(e.key);
                if (i >= m_keyHeld.size() || e.key == Key::Unknown) return;
                if (e.down && !m_keyHeld[i]) m_keyDown[i] = true;
                if (!e.down && m_keyHeld[i]) m_keyUp[i] = true;
                m_keyHeld[i] = e.down;
            } else if constexpr (std::is_same_v<T, GamepadConnectionEvent>) {
                if (!Valid(e.gamepad)) return;
                Pad& p = m_pads[static_cast<std::size_t>(e.gamepad)];
                if (p.connected == e.connected) return;
                p = Pad{};
                p.connected = e.connected;
                m_padsChanged = true;
            } else if constexpr (std::is_same_v<T, GamepadButtonEvent>) {
                if (!IsGamepadConnected(e.gamepad)) return;
                Pad& p = m_pads[static_cast<std::size_t>(e.gamepad)];
                auto i = Index(e.button);
                if (i >= p.held.size()) return;
                if (e.down && !p.held[i]) p.down[i] = true;
                if (!e.down && p.held[i]) p.up[i] = true;
                p.held[i] = e.down;
            } else if constexpr (std::is_same_v<T, GamepadAxisEvent>) {
                if (!IsGamepadConnected(e.gamepad)) return;
                auto i = Index(e.axis);
                if (i >= m_pads[0].axes.size()) return;
                float lo = (e.axis == GamepadAxis::TriggerLeft || e.axis == GamepadAxis::TriggerRight) ? 0.0f : -1.0f;
                m_pads[static_cast<std::size_t>(e.gamepad)].axes[i] = std::clamp(e.value, lo, 1.0f);
            }
        },
        event);
}

}  // namespace engine
