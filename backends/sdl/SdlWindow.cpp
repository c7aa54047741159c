#include "backends/sdl/SdlWindow.h"

#include <algorithm>

#include "backends/sdl/SdlSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

// The usable area of the display a centred window opens on (the first one).
void AddDisplayLimits(WindowSettings::Limits& limits) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) {
        limits.usableWidth = r.w;
        limits.usableHeight = r.h;
    }
}

}  // namespace

SdlWindow::SdlWindow(const Options& options) : m_options(options) {
    if (!options.settingsPath.empty()) m_settings = WindowSettings::Load(options.settingsPath);
    // Only a remembered size is fitted: a size asked for on the command line is taken as given.
    const bool bRemembered = !(options.width > 0 && options.height > 0);
    const WindowSettings saved = m_settings;
    WindowSettings::Limits limits;
    if (bRemembered) {
        AddDisplayLimits(limits);
        std::string why;
        m_settings = saved.FittedTo(limits, why);
    } else {
        m_settings.width = options.width;
        m_settings.height = options.height;
        m_settings.fullscreen = false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (m_settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_settings.width, m_settings.height, flags);
    if (!m_window) {
        Log::Error("SdlWindow - Create(). No window: {}", SdlError());
        return;
    }
    SDL_SetWindowMinimumSize(m_window, WindowSettings::kMinSize, WindowSettings::kMinSize * 9 / 16);
    Uint32 rflags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    m_renderer = SDL_CreateRenderer(m_window, -1, rflags | SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, rflags);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        Log::Error("SdlWindow - Create(). No renderer: {}", SdlError());
        return;
    }
    SDL_RendererInfo info{};
    const bool bInfo = SDL_GetRendererInfo(m_renderer, &info) == 0;
    if (bRemembered) {
        // The texture limit is known only now; one warning covers both limits.
        if (bInfo) {
            limits.maxTextureWidth = info.max_texture_width;
            limits.maxTextureHeight = info.max_texture_height;
            limits.pixelsPerPoint = DpiScale();
        }
        std::string why;
        WindowSettings fitted = saved.FittedTo(limits, why);
        if (!why.empty()) {
            Log::Warning("SdlWindow - Create(). The window size {}x{}{} is larger than {}; using {}x{}", saved.width,
                         saved.height, m_options.settingsPath.empty() ? "" : " saved in " + m_options.settingsPath, why,
                         fitted.width, fitted.height);
            if (fitted.width != m_settings.width || fitted.height != m_settings.height)
                SDL_SetWindowSize(m_window, fitted.width, fitted.height);
            m_settings = fitted;
        }
    }
    if (bInfo) {
        m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Message("SdlWindow - Create(). {}x{} on the {} renderer{}", m_settings.width, m_settings.height,
                     info.name ? info.name : "?", m_vsync ? " with vsync" : "");
    }
}

SdlWindow::~SdlWindow() {
    if (m_window) {
        RememberWindowedSize();
        if (!m_options.settingsPath.empty()) m_settings.Save(m_options.settingsPath);
    }
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

void SdlWindow::RememberWindowedSize() {
    if (!m_window || m_settings.fullscreen) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w >= WindowSettings::kMinSize && h >= WindowSettings::kMinSize * 9 / 16) {
        m_settings.width = std::min(w, WindowSettings::kMaxSize);
        m_settings.height = std::max(std::min(h, WindowSettings::kMaxSize), WindowSettings::kMinSize);
    }
}

void SdlWindow::ToggleFullscreen() {
    if (!m_window) return;
    if (!m_settings.fullscreen) RememberWindowedSize();
    bool full = !m_settings.fullscreen;
    if (SDL_SetWindowFullscreen(m_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("SdlWindow - ToggleFullscreen(). {}", SdlError());
        return;
    }
    m_settings.fullscreen = full;
    if (!full) SDL_SetWindowSize(m_window, m_settings.width, m_settings.height);
}

void SdlWindow::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
}

void SdlWindow::WindowSize(int& w, int& h) const {
    w = h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
}

float SdlWindow::DpiScale() const {
    int ow, oh, ww, wh;
    OutputSize(ow, oh);
    WindowSize(ww, wh);
    return (ww > 0 && ow > 0) ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

void SdlWindow::UpdateScreen(Engine& engine) const {
    int w, h;
    OutputSize(w, h);
    engine.Screen().SetSize(w, h);
    engine.Screen().SetDpi(96.0f * DpiScale());
}

bool SdlWindow::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        SDL_Scancode sc = e.key.keysym.scancode;
        if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
            ToggleFullscreen();
            return true;
        }
    }
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == WindowId() &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        if (!m_settings.fullscreen) RememberWindowedSize();
        return true;
    }
    return false;
}

}  // namespace engine::sdl
