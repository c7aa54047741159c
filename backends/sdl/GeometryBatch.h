#pragma once
// Collects triangles that share a texture and blend mode and sends them to SDL in one
// SDL_RenderGeometry call. Switching texture or blending flushes, so draw order is kept.

#include <SDL.h>

#include <vector>

namespace engine::sdl {

class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer = nullptr) : m_renderer(renderer) {}

    // Starts over on a renderer, keeping the buffers' room (no allocation per frame).
    void Begin(SDL_Renderer* renderer) {
        m_renderer = renderer;
        m_texture = nullptr;
        m_blend = SDL_BLENDMODE_BLEND;
        m_vertices.clear();
        m_indices.clear();
        m_drawCalls = 0;
    }

    // Texture may be null (plain coloured triangles).
    void Use(SDL_Texture* texture, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // Index of the vertex in the current batch.
    int Add(const SDL_Vertex& v) {
        m_vertices.push_back(v);
        return static_cast<int>(m_vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { m_indices.insert(m_indices.end(), {a, b, c}); }
    // Corners in order around the quad.
    void Quad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d);
    void Flush();

    int DrawCalls() const { return m_drawCalls; }
    void ResetStats() { m_drawCalls = 0; }

private:
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    SDL_BlendMode m_blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_drawCalls = 0;
    bool m_failLogged = false;
};

}  // namespace engine::sdl
