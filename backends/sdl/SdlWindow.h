#pragma once
// The game's window and its renderer: resizable, high-DPI aware, borderless fullscreen on
// F11 or Alt+Enter, size and mode remembered between runs. Vsync paces the frames where the
// driver offers it; otherwise the caller paces them (see NeedsFramePacing).

#include <SDL.h>

#include <string>

#include "backends/sdl/WindowSettings.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlWindow {
public:
    struct Options {
        std::string title = "Duskmere";
        // Where the size and mode are remembered; empty: not remembered.
        std::string settingsPath;
        // Overrides the remembered size (and starts windowed) when set.
        int width = 0, height = 0;
        bool vsync = true;
        bool hidden = false;
    };

    explicit SdlWindow(const Options& options);
    ~SdlWindow();  // remembers the size and mode
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Ok() const { return m_window && m_renderer; }
    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    Uint32 WindowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

    void ToggleFullscreen();
    bool IsFullscreen() const { return m_settings.fullscreen; }
    // Renderer output pixels (what the game draws to).
    void OutputSize(int& w, int& h) const;
    // Window size in points (what SDL mouse coordinates are in).
    void WindowSize(int& w, int& h) const;
    // Output pixels per window point (2 on a typical high-DPI screen).
    float DpiScale() const;
    // True when vsync is not available and frames need a sleep to stay at 60.
    bool NeedsFramePacing() const { return !m_vsync; }

    // Brings engine.Screen() to the output size and DPI; call after resizes.
    void UpdateScreen(Engine& engine) const;
    // Handles size changes and the fullscreen keys; true when the event was used.
    bool HandleEvent(const SDL_Event& event);

    const WindowSettings& Settings() const { return m_settings; }

private:
    void RememberWindowedSize();

    Options m_options;
    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_vsync = false;
};

}  // namespace engine::sdl
