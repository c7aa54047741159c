#pragma once
// Device-independent input events. Back ends translate their device events into these;
// recordings store them; the input state is rebuilt from them each frame.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "engine/math/Math.h"

namespace engine {

enum class Key : std::uint8_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Backspace, Tab, LeftShift, RightShift, LeftCtrl, RightCtrl,
    LeftAlt, RightAlt, PageUp, PageDown, Home, End,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton : std::uint8_t { Left = 0, Right, Middle, Count };

enum class GamepadButton : std::uint8_t {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

// Sticks in [-1, 1] with y up; triggers in [0, 1].
enum class GamepadAxis : std::uint8_t { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class TouchPhase : std::uint8_t { Began = 0, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels with the origin at the bottom left.
struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    bool operator==(const TouchEvent&) const = default;
};
struct MouseMoveEvent {
    Vector2 position;
    bool operator==(const MouseMoveEvent&) const = default;
};
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
    bool operator==(const MouseButtonEvent&) const = default;
};
struct MouseWheelEvent {
    float delta = 0;  // positive away from the user
    bool operator==(const MouseWheelEvent&) const = default;
};
struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
    bool operator==(const KeyEvent&) const = default;
};
struct GamepadConnectionEvent {
    int gamepad = 0;
    bool connected = true;
    bool operator==(const GamepadConnectionEvent&) const = default;
};
struct GamepadButtonEvent {
    int gamepad = 0;
    GamepadButton button = GamepadButton::A;
    bool down = true;
    bool operator==(const GamepadButtonEvent&) const = default;
};
struct GamepadAxisEvent {
    int gamepad = 0;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0;
    bool operator==(const GamepadAxisEvent&) const = default;
};

using InputEvent = std::variant<TouchEvent, MouseMoveEvent, MouseButtonEvent, MouseWheelEvent, KeyEvent,
                                GamepadConnectionEvent, GamepadButtonEvent, GamepadAxisEvent>;

std::string_view ToString(Key k);
std::string_view ToString(MouseButton b);
std::string_view ToString(GamepadButton b);
std::string_view ToString(GamepadAxis a);
std::string_view ToString(TouchPhase p);
std::optional<Key> KeyFromName(std::string_view s);
std::optional<MouseButton> MouseButtonFromName(std::string_view s);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view s);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view s);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view s);

}  // namespace engine
