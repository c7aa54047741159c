#pragma once
// The engine's presenter on an SDL_Renderer: each frame it clears to the main camera's
// background, draws the world through the main camera, then every overlay layer (the UI
// canvases) in the order added, and presents. It keeps engine.Screen() at the renderer's
// output size in pixels, so cameras and canvases follow the window.

#include <SDL.h>

#include <memory>
#include <vector>

#include "backends/sdl/ArtCatalogue.h"
#include "backends/sdl/TextRenderer.h"
#include "backends/sdl/TextureCache.h"
#include "backends/sdl/WorldRenderer.h"
#include "engine/core/FrameHooks.h"

namespace engine::sdl {

struct RenderContext {
    SDL_Renderer* renderer;
    TextureCache& textures;
    TextRenderer& text;
    int width;   // output pixels
    int height;
    float dpiScale;
};

// Something drawn over the world each frame (the UI canvases, debug overlays).
class IRenderLayer {
public:
    virtual ~IRenderLayer() = default;
    virtual void Render(Engine& engine, RenderContext& context) = 0;
};

class SdlPresenter : public IPresenter {
public:
    // The renderer is not owned. dpiScale: output pixels per window point.
    SdlPresenter(SDL_Renderer* renderer, ArtCatalogue art, float dpiScale = 1.0f,
                 std::string fontPath = TextRenderer::kDefaultFont);

    void Present(Engine& engine) override;
    // Draws the frame without presenting it (screenshots).
    void Draw(Engine& engine);

    // Layers are not owned; remove them before they die.
    void AddLayer(IRenderLayer* layer) { m_layers.push_back(layer); }
    void RemoveLayer(IRenderLayer* layer);

    void SetDpiScale(float scale);
    float DpiScale() const { return m_dpiScale; }
    // Presents without drawing to the screen's output (an offscreen target).
    void SetPresentToScreen(bool present) { m_present = present; }

    SDL_Renderer* Renderer() const { return m_renderer; }
    TextureCache& Textures() { return m_textures; }
    TextRenderer& Text() { return m_text; }
    const RenderStats& LastStats() const { return m_stats; }
    const WorldRenderer& World() const { return m_world; }
    int PresentedFrames() const { return m_frames; }

private:
    SDL_Renderer* m_renderer;
    float m_dpiScale;
    TextureCache m_textures;
    TextRenderer m_text;
    WorldRenderer m_world;
    std::vector<IRenderLayer*> m_layers;
    RenderStats m_stats;
    bool m_present = true;
    int m_frames = 0;
};

}  // namespace engine::sdl
