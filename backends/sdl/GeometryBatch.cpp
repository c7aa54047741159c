#include "backends/sdl/GeometryBatch.h"

#include "backends/sdl/SdlSystem.h"
#include "engine/core/Log.h"

namespace engine::sdl {

void GeometryBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == m_texture && blend == m_blend) return;
    Flush();
    m_texture = texture;
    m_blend = blend;
}

void GeometryBatch::Quad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d) {
    int i = Add(a);
    Add(b);
    Add(c);
    Add(d);
    m_indices.insert(m_indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void GeometryBatch::Flush() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    if (m_texture)
        SDL_SetTextureBlendMode(m_texture, m_blend);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, m_blend);
    if (SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           m_indices.data(), static_cast<int>(m_indices.size())) != 0) {
        if (!m_failLogged) Log::Warning("GeometryBatch - Flush(). SDL_RenderGeometry failed: {}", SdlError());
        m_failLogged = true;
    }
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

}  // namespace engine::sdl
