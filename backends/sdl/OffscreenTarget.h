#pragma once
// A software renderer drawing into a memory surface: screenshots and tests. It needs no
// window or video driver, and the same scene gives the same pixels on every run.

#include <SDL.h>

#include <string>

namespace engine::sdl {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Ok() const { return m_renderer != nullptr; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    SDL_Surface* Surface() const { return m_surface; }
    int Width() const { return m_surface ? m_surface->w : 0; }
    int Height() const { return m_surface ? m_surface->h : 0; }

    // Writes the surface as a PNG; false (and a warning) on failure.
    bool SavePng(const std::string& path) const;

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

// Writes what a window's renderer shows now as a PNG (F12 in the window).
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace engine::sdl
