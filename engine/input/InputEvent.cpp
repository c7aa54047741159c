#include "engine/input/InputEvent.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down", "Space", "Enter", "Escape", "Backspace", "Tab", "LeftShift",
    "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "PageUp", "PageDown", "Home", "End",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr std::array<std::string_view, 3> kMouseNames = {"Left", "Right", "Middle"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
constexpr std::array<std::string_view, 5> kPhaseNames = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E v) {
    auto i = static_cast<std::size_t>(v);
    return i < N ? names[i] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view s) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == s) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(Key k) { return NameOf(kKeyNames, k); }
std::string_view ToString(MouseButton b) { return NameOf(kMouseNames, b); }
std::string_view ToString(GamepadButton b) { return NameOf(kPadButtonNames, b); }
std::string_view ToString(GamepadAxis a) { return NameOf(kPadAxisNames, a); }
std::string_view ToString(TouchPhase p) { return NameOf(kPhaseNames, p); }
std::optional<Key> KeyFromName(std::string_view s) { return FromName<Key>(kKeyNames, s); }
std::optional<MouseButton> MouseButtonFromName(std::string_view s) { return FromName<MouseButton>(kMouseNames, s); }
std::optional<GamepadButton> GamepadButtonFromName(std::string_view s) {
    return FromName<GamepadButton>(kPadButtonNames, s);
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view s) { return FromName<GamepadAxis>(kPadAxisNames, s); }
std::optional<TouchPhase> TouchPhaseFromName(std::string_view s) { return FromName<TouchPhase>(kPhaseNames, s); }

}  // namespace engine
