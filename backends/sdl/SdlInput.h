#pragma once
// Device input from SDL, translated into the engine's InputEvents and fed to the engine's
// InputState each frame: mouse (pixels, origin bottom left), touch (several fingers, small
// stable finger ids), keyboard, and game controllers through the GameController API with
// hot-plug. A pad keeps its index while it stays plugged; a new pad takes the lowest free one.
// Window events go to the window (resizes, fullscreen keys); a quit request is remembered.

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/EventInputSource.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine::sdl {

class SdlWindow;

class SdlInput : public EventInputSource {
public:
    // window: where coordinates and window events come from; null for a window-less run
    // (then SetOutputSize gives the coordinate space).
    explicit SdlInput(SdlWindow* window = nullptr);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Drains SDL's queue for the window and a quit request only, dropping device input
    // (while a bot or a replay drives the game).
    void PumpWindowOnly();
    // Turns one SDL event into engine events (none for events the game does not read).
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    bool QuitRequested() const { return m_quit; }
    // How often the window has lost the keyboard focus.
    int FocusLosses() const { return m_focusLosses; }
    void ClearQuit() { m_quit = false; }
    // Called for each key pressed (after translation), e.g. F12 for a screenshot.
    void SetKeyHook(std::function<void(SDL_Scancode)> hook) { m_keyHook = std::move(hook); }

    // Coordinate space without a window: output pixels and window points.
    void SetOutputSize(int outputWidth, int outputHeight, int windowWidth = 0, int windowHeight = 0);
    int ConnectedPads() const;

    static Key KeyFromScancode(SDL_Scancode scancode);

protected:
    // Frame step 1 (through EventInputSource::Pump): every pending SDL event, translated.
    void Poll(Engine& engine, std::vector<InputEvent>& events) override;

private:
    void Sizes(int& ow, int& oh, int& ww, int& wh) const;
    Vector2 MouseToPixels(float x, float y) const;
    int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void AddPad(int deviceIndex, std::vector<InputEvent>& out);
    void RemovePad(SDL_JoystickID instance, std::vector<InputEvent>& out);
    int PadOf(SDL_JoystickID instance) const;
    void ReleaseAll(std::vector<InputEvent>& out);

    SdlWindow* m_window;
    int m_outW = 1920, m_outH = 1080, m_winW = 1920, m_winH = 1080;
    bool m_quit = false;
    int m_focusLosses = 0;
    std::function<void(SDL_Scancode)> m_keyHook;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> m_fingers;
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
    };
    std::array<Pad, InputState::kMaxGamepads> m_pads{};
    std::vector<Key> m_heldKeys;
    std::vector<MouseButton> m_heldButtons;
};

}  // namespace engine::sdl
