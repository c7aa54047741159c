#pragma once
// What the devices say this frame: held keys and buttons, what went down or up since the
// last frame, touches with their phases, mouse position, game-controller sticks. Rebuilt
// each frame from InputEvents, so a back end and a replay feed it the same way.

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
};

class InputState {
public:
    static constexpr int kMaxGamepads = 8;

    InputState();

    // Starts a frame: clears what happened "this frame" and drops touches that ended.
    void BeginFrame();
    void Apply(const InputEvent& event);

    std::span<const Touch> Touches() const { return m_touches; }
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch* FindTouch(int fingerId) const;

    Vector2 MousePosition() const { return m_mousePosition; }
    float MouseWheel() const { return m_mouseWheel; }
    bool GetMouseButton(MouseButton b) const { return m_mouseHeld[Index(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return m_mouseDown[Index(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return m_mouseUp[Index(b)]; }

    bool GetKey(Key k) const { return m_keyHeld[Index(k)]; }
    bool GetKeyDown(Key k) const { return m_keyDown[Index(k)]; }
    bool GetKeyUp(Key k) const { return m_keyUp[Index(k)]; }

    bool IsGamepadConnected(int pad) const { return Valid(pad) && m_pads[pad].connected; }
    int ConnectedGamepadCount() const;
    // Counts every applied event: equal counts on two frames mean the same held controls.
    std::uint64_t Revision() const { return m_revision; }

    // Pads connected or disconnected since the previous frame.
    bool GamepadsChangedThisFrame() const { return m_padsChanged; }
    bool GetGamepadButton(int pad, GamepadButton b) const { return Valid(pad) && m_pads[pad].held[Index(b)]; }
    bool GetGamepadButtonDown(int pad, GamepadButton b) const { return Valid(pad) && m_pads[pad].down[Index(b)]; }
    bool GetGamepadButtonUp(int pad, GamepadButton b) const { return Valid(pad) && m_pads[pad].up[Index(b)]; }
    float GetGamepadAxis(int pad, GamepadAxis a) const { return Valid(pad) ? m_pads[pad].axes[Index(a)] : 0.0f; }

private:
    template <class E>
    static constexpr std::size_t Index(E e) { return static_cast<std::size_t>(e); }
    static constexpr bool Valid(int pad) { return pad >= 0 && pad < kMaxGamepads; }

    struct Pad {
        bool connected = false;
        std::bitset<static_cast<std::size_t>(GamepadButton::Count)> held, down, up;
        std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    };

    void ApplyTouch(const TouchEvent& e);

    std::vector<Touch> m_touches;
    std::vector<Vector2> m_touchStart;  // position at the start of the frame, parallel to m_touches
    Vector2 m_mousePosition;
    float m_mouseWheel = 0;
    std::bitset<static_cast<std::size_t>(MouseButton::Count)> m_mouseHeld, m_mouseDown, m_mouseUp;
    std::bitset<static_cast<std::size_t>(Key::Count)> m_keyHeld, m_keyDown, m_keyUp;
    std::array<Pad, kMaxGamepads> m_pads;
    bool m_padsChanged = false;
    std::uint64_t m_revision = 0;
    bool m_begun = false;
    std::uint64_t m_beganAt = 0;  // the event count at the last BeginFrame
};

}  // namespace engine
