/*
 * Present runs Draw and then shows the result unless presenting is switched off; it counts the
 * frame either way. Draw gives the engine the current output size before the world and the layers
 * render, so both work from the same dimensions.
 */
#include "backends/sdl/SdlPresenter.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine::sdl {

SdlPresenter::SdlPresenter(SDL_Renderer* renderer, ArtCatalogue art, float dpiScale, std::string fontPath)
    : m_renderer(renderer), m_dpiScale(dpiScale > 0 ? dpiScale : 1.0f),
      m_textures(renderer, std::move(art), m_dpiScale), m_text(renderer, std::move(fontPath)), m_world(m_textures) {}

void SdlPresenter::RemoveLayer(IRenderLayer* layer) {
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
}

void SdlPresenter::SetDpiScale(float scale) {
    if (scale <= 0) return;
    m_dpiScale = scale;
    m_textures.SetRasterScale(scale);
}

void SdlPresenter::Draw(Engine& engine) {
    int w = 0, h = 0;
    // A failed query or an empty output skips the draw and keeps the previous screen size and
    // stats.
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    engine.Screen().SetSize(w, h);
    m_textures.Poll();
    m_stats = m_world.Render(engine, m_renderer, w, h);
    RenderContext context{m_renderer, m_textures, m_text, w, h, m_dpiScale};
    // The loop walks a copy, so a layer may add or remove layers while rendering without
    // invalidating it.
    for (IRenderLayer* layer : std::vector<IRenderLayer*>(m_layers)) layer->Render(engine, context);
    m_text.EndFrame();
}

void SdlPresenter::Present(Engine& engine) {
    Draw(engine);
    if (m_present) SDL_RenderPresent(m_renderer);
    ++m_frames;
}

}  // namespace engine::sdl
