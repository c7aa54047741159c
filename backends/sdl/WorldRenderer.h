#pragma once
// Draws the engine's world renderers through the main camera: sprites, meshes, lines and
// particle systems, sorted by sorting layer, order in layer, then depth (farther first),
// with ties grouped by texture (so they batch), then in scene order. Whatever lies wholly
// off screen is skipped.
//
// What does not move is drawn once: when the first sprites and meshes of the order (the
// board under everything) look the same as in the frame before, they are drawn into a
// texture of the screen's size, and later frames copy the part of it they cover (and fill the
// rest with the background) instead of clearing and drawing them again, for as long as each
// of them still looks the same. Copying gives the
// very pixels drawing would. Only on SDL's software renderer, the one that gains.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backends/sdl/GeometryBatch.h"
#include "backends/sdl/SdlBasics.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Engine;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class SpriteRenderer;
}  // namespace engine

namespace engine::sdl {

class TextureCache;

struct RenderStats {
    int drawn = 0;
    int culled = 0;
    int drawCalls = 0;
};

// World to SDL pixels (origin top left) for an orthographic camera: an affine map.
struct ScreenProjection {
    Vector3 origin, ex, ey, ez;  // pixel position of the world origin and of the unit axes
    float height = 0;            // output height, to turn y downwards
    float pixelsPerUnit = 1;     // on screen, along the camera's up

    static ScreenProjection FromCamera(const Camera& camera, int outputHeight);
    // x, y in SDL pixels; z the distance along the camera's forward.
    Vector3 Apply(Vector3 w) const {
        Vector3 s = origin + ex * w.x + ey * w.y + ez * w.z;
        return {s.x, height - s.y, s.z};
    }
};

class WorldRenderer {
public:
    explicit WorldRenderer(TextureCache& textures) : m_textures(textures) {}
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Clears to the camera's background and draws the world; with no camera, clears to black.
    RenderStats Render(Engine& engine, SDL_Renderer* renderer, int outputWidth, int outputHeight);
    // Whether the last frame copied kept items instead of drawing them (tests).
    bool UsedBackdrop() const { return m_usedBackdrop; }
    // Forgets the kept items (the renderer lost its textures, say).
    void DropBackdrop();

private:
    enum class Kind : std::uint8_t { Sprite, Mesh, Line, Particles };
    struct Item {
        int layer;
        int order;
        float depth;
        Kind kind;
        void* what;
        const ParticleSystemRenderer* particleLook;
        const void* texture;  // groups equal keys into one batch
    };

    void Collect(Engine& engine, const ScreenProjection& projection);
    bool DrawSprite(const SpriteRenderer& r);
    bool DrawMesh(const MeshRenderer& r);
    bool DrawLine(const LineRenderer& r);
    bool DrawParticles(const ParticleSystem& p, const ParticleSystemRenderer* look);
    bool OnScreen(float minX, float minY, float maxX, float maxY) const;
    // Grows the box of what was drawn (screen pixels).
    void NoteDrawn(float minX, float minY, float maxX, float maxY);
    bool DrawItem(const Item& item);
    // What decides an item's pixels, or 0 for one that is never kept (lines, particles).
    std::uint64_t LookOf(const Item& item, std::uint64_t frame) const;
    // Whether the renderer gains from the backdrop (the software one).
    bool KeepsBackdrop(SDL_Renderer* renderer);
    // Draws the first `count` items into the backdrop; false when the renderer can't.
    bool BuildBackdrop(SDL_Renderer* renderer, std::size_t count, SDL_Color background, RenderStats& stats);

    TextureCache& m_textures;
    std::vector<Item> m_items;
    std::vector<std::uint64_t> m_looks, m_lastLooks;  // of the leading items that can be kept
    struct Backdrop {
        SDL_Texture* texture = nullptr;
        SDL_Renderer* renderer = nullptr;
        int width = 0, height = 0;
        std::vector<std::uint64_t> looks;  // of the items it holds, in order
        RenderStats stats;                 // theirs
        SDL_Rect box{0, 0, 0, 0};          // the pixels they may have touched
    } m_backdrop;
    std::vector<SDL_Vertex> m_scratch;
    ScreenProjection m_projection;
    GeometryBatch m_batchStore;  // kept between frames, with its buffers
    GeometryBatch* m_batch = nullptr;
    std::vector<Vector2> m_screenPoints;
    float m_width = 0, m_height = 0;
    bool m_usedBackdrop = false;
    float m_drawnMinX = 0, m_drawnMinY = 0, m_drawnMaxX = 0, m_drawnMaxY = 0;
    SDL_Renderer* m_infoFor = nullptr;
    bool m_software = false;
};

}  // namespace engine::sdl
