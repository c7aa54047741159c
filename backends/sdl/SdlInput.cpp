#include "backends/sdl/SdlInput.h"

#include <algorithm>

#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

std::optional<GamepadButton> PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

std::optional<GamepadAxis> PadAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::TriggerRight;
        default: return std::nullopt;
    }
}

std::optional<MouseButton> Button(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

Key SdlInput::KeyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL numbers the digit row 1..9 then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        default: return Key::Unknown;
    }
}

SdlInput::SdlInput(SdlWindow* window) : m_window(window) {}

SdlInput::~SdlInput() {
    for (Pad& p : m_pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

void SdlInput::SetOutputSize(int ow, int oh, int ww, int wh) {
    m_outW = std::max(ow, 1);
    m_outH = std::max(oh, 1);
    m_winW = ww > 0 ? ww : m_outW;
    m_winH = wh > 0 ? wh : m_outH;
}

void SdlInput::Sizes(int& ow, int& oh, int& ww, int& wh) const {
    if (m_window) {
        m_window->OutputSize(ow, oh);
        m_window->WindowSize(ww, wh);
        if (ow > 0 && oh > 0 && ww > 0 && wh > 0) return;
    }
    ow = m_outW, oh = m_outH, ww = m_winW, wh = m_winH;
}

Vector2 SdlInput::MouseToPixels(float x, float y) const {
    int ow, oh, ww, wh;
    Sizes(ow, oh, ww, wh);
    float sx = static_cast<float>(ow) / static_cast<float>(ww), sy = static_cast<float>(oh) / static_cast<float>(wh);
    return {x * sx, static_cast<float>(oh) - y * sy};
}

int SdlInput::FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto key = std::make_pair(touch, finger);
    if (auto it = m_fingers.find(key); it != m_fingers.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    // The lowest id not held by a finger that is down.
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& f) { return f.second == id; });
        if (!taken) break;
    }
    m_fingers[key] = id;
    return id;
}

int SdlInput::PadOf(SDL_JoystickID instance) const {
    for (std::size_t i = 0; i < m_pads.size(); ++i)
        if (m_pads[i].controller && m_pads[i].instance == instance) return static_cast<int>(i);
    return -1;
}

int SdlInput::ConnectedPads() const {
    return static_cast<int>(std::count_if(m_pads.begin(), m_pads.end(), [](const Pad& p) { return p.controller; }));
}

void SdlInput::AddPad(int deviceIndex, std::vector<InputEvent>& out) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance >= 0 && PadOf(instance) >= 0) return;  // already open (added at start-up)
    auto free = std::find_if(m_pads.begin(), m_pads.end(), [](const Pad& p) { return !p.controller; });
    if (free == m_pads.end()) {
        Log::Warning("SdlInput - AddPad(). More than {} controllers; ignoring one", InputState::kMaxGamepads);
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning("SdlInput - AddPad(). Can't open controller {}: {}", deviceIndex, SdlError());
        return;
    }
    free->controller = c;
    free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    int index = static_cast<int>(free - m_pads.begin());
    const char* name = SDL_GameControllerName(c);
    Log::Message("SdlInput - AddPad(). Controller {} connected: {}", index, name ? name : "unnamed");
    out.push_back(GamepadConnectionEvent{index, true});
}

void SdlInput::RemovePad(SDL_JoystickID instance, std::vector<InputEvent>& out) {
    int index = PadOf(instance);
    if (index < 0) return;
    Pad& p = m_pads[static_cast<std::size_t>(index)];
    SDL_GameControllerClose(p.controller);
    p = {};
    Log::Message("SdlInput - RemovePad(). Controller {} disconnected", index);
    out.push_back(GamepadConnectionEvent{index, false});
}

void SdlInput::ReleaseAll(std::vector<InputEvent>& out) {
    // Keys and buttons held when the window loses focus would otherwise stay down.
    for (Key k : m_heldKeys) out.push_back(KeyEvent{k, false});
    for (MouseButton b : m_heldButtons) out.push_back(MouseButtonEvent{b, false});
    m_heldKeys.clear();
    m_heldButtons.clear();
}

void SdlInput::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll(out);
                ++m_focusLosses;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) break;
            Key k = KeyFromScancode(e.key.keysym.scancode);
            if (k != Key::Unknown) {
                auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), k);
                if (down && held == m_heldKeys.end()) m_heldKeys.push_back(k);
                if (!down && held != m_heldKeys.end()) m_heldKeys.erase(held);
                out.push_back(KeyEvent{k, down});
            }
            if (down && m_keyHook) m_keyHook(e.key.keysym.scancode);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(MouseMoveEvent{MouseToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            auto b = Button(e.button.button);
            if (!b) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            out.push_back(MouseMoveEvent{MouseToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            auto held = std::find(m_heldButtons.begin(), m_heldButtons.end(), *b);
            if (down && held == m_heldButtons.end()) m_heldButtons.push_back(*b);
            if (!down && held != m_heldButtons.end()) m_heldButtons.erase(held);
            out.push_back(MouseButtonEvent{*b, down});
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float d = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            out.push_back(MouseWheelEvent{d});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ow, oh, ww, wh;
            Sizes(ow, oh, ww, wh);
            Vector2 p{e.tfinger.x * static_cast<float>(ow), (1.0f - e.tfinger.y) * static_cast<float>(oh)};
            int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before we were listening
            TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            out.push_back(TouchEvent{id, phase, p});
            if (phase == TouchPhase::Ended) m_fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: AddPad(e.cdevice.which, out); break;
        case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which, out); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int pad = PadOf(e.cbutton.which);
            auto b = PadButton(e.cbutton.button);
            if (pad >= 0 && b) out.push_back(GamepadButtonEvent{pad, *b, e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int pad = PadOf(e.caxis.which);
            auto a = PadAxis(e.caxis.axis);
            if (pad < 0 || !a) break;
            float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            // SDL's sticks point down for positive y; ours point up.
            if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v;
            out.push_back(GamepadAxisEvent{pad, *a, v});
            break;
        }
        default: break;
    }
}

void SdlInput::Poll(Engine& engine, std::vector<InputEvent>& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The fullscreen keys belong to the window, not to the game.
        if (m_window && m_window->HandleEvent(e) && e.type == SDL_KEYDOWN) continue;
        Translate(e, events);
    }
    if (m_window) m_window->UpdateScreen(engine);
}

void SdlInput::PumpWindowOnly() {
    SDL_Event e;
    std::vector<InputEvent> dropped;
    while (SDL_PollEvent(&e)) {
        if (m_window) m_window->HandleEvent(e);
        if (e.type == SDL_QUIT) m_quit = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && m_keyHook) m_keyHook(e.key.keysym.scancode);
        // Controllers still open and close so their indices stay right.
        if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) Translate(e, dropped);
    }
}

}  // namespace engine::sdl
