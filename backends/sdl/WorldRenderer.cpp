/*
 * Draws the scene's sprites, meshes, lines and particles through one geometry batch, back to
 * front. Render collects the visible items, sorts them and hashes the leading sprites and meshes
 * into looks. On a software renderer, the leading run of items whose looks repeat from one frame
 * to the next is drawn once into a backdrop texture, which later frames copy before drawing the
 * remaining items over it. The draw methods share the projection, the output size and m_batch,
 * which is set only while items are being drawn.
 */
#include "backends/sdl/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "backends/sdl/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::sdl {

// Probes the camera with the world origin and the three unit axes. That describes an orthographic
// mapping completely, so points can be projected later without asking the camera again.
ScreenProjection ScreenProjection::FromCamera(const Camera& camera, int outputHeight) {
    ScreenProjection p;
    p.origin = camera.WorldToScreenPoint({0, 0, 0});
    p.ex = camera.WorldToScreenPoint({1, 0, 0}) - p.origin;
    p.ey = camera.WorldToScreenPoint({0, 1, 0}) - p.origin;
    p.ez = camera.WorldToScreenPoint({0, 0, 1}) - p.origin;
    p.height = static_cast<float>(outputHeight);
    // The output's height spans twice the orthographic size: 720 pixels at size 5 give 72 pixels
    // per unit. The lower bound keeps a size of 0 from dividing by zero.
    p.pixelsPerUnit = static_cast<float>(outputHeight) / (2.0f * std::max(camera.OrthographicSize(), 1e-4f));
    return p;
}

namespace {

// Mixes words into a 64-bit value; equal inputs give equal looks, and any change of a
// word changes it with near certainty.
struct LookHash {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void Add(std::uint64_t w) {
        // Each word is mixed into the state left by the words before it, so order matters:
        // swapping x and y gives another look.
        h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    void Add(float f) {
        std::uint32_t bits;
        // Hashes the exact bits, so 0.0 and -0.0 count as different. That costs at most a needless
        // redraw.
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
};

}  // namespace

// SDL frees a renderer's textures together with the renderer, so this object has to go before the
// SDL_Renderer does.
WorldRenderer::~WorldRenderer() { DropBackdrop(); }

void WorldRenderer::DropBackdrop() {
    if (m_backdrop.texture) SDL_DestroyTexture(m_backdrop.texture);
    // Resets the looks along with the texture, so the next frame can't match a backdrop that is
    // gone.
    m_backdrop = {};
}

// Hashes what the drawing of a sprite or mesh depends on; a property that changes the picture but
// is left out here would leave a stale image in the backdrop. Starting from the frame's hash makes
// a camera move change every look. Lines and particles return 0, which means they can't be kept.
std::uint64_t WorldRenderer::LookOf(const Item& item, std::uint64_t frame) const {
    LookHash h;
    h.Add(frame);
    h.Add(static_cast<std::uint64_t>(item.kind));
    if (item.kind == Kind::Sprite) {
        const auto& r = *static_cast<const SpriteRenderer*>(item.what);
        const Sprite& sprite = *r.GetSprite();
        const Transform* t = r.GetTransform();
        h.Add(item.texture);
        h.Add(t->Position());
        // The transformed unit axes carry rotation and scale together, exactly as DrawSprite uses
        // them.
        h.Add(t->TransformVector({1, 0, 0}));
        h.Add(t->TransformVector({0, 1, 0}));
        h.Add(Vector3(sprite.SizePixels()));
        h.Add(Vector3(sprite.Pivot()));
        h.Add(sprite.PixelsPerUnit());
        h.Add(r.GetColor());
        h.Add(static_cast<std::uint64_t>(r.FlipX()) | static_cast<std::uint64_t>(r.FlipY()) << 1);
    } else if (item.kind == Kind::Mesh) {
        const auto& r = *static_cast<const MeshRenderer*>(item.what);
        const Mesh& mesh = *r.GetMesh();
        const Transform* t = r.GetTransform();
        h.Add(t->Position());
        h.Add(t->TransformVector({1, 0, 0}));
        h.Add(t->TransformVector({0, 1, 0}));
        h.Add(t->TransformVector({0, 0, 1}));
        h.Add(r.GetColor());
        h.Add(static_cast<std::uint64_t>(mesh.vertices.size()));
        for (const Vector3& v : mesh.vertices) h.Add(v);
        for (const Color& c : mesh.colors) h.Add(c);
        for (int i : mesh.indices) h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)));
    } else {
        return 0;
    }
    // 0 is reserved for items that can't be kept, so a real hash of 0 becomes 1.
    return h.h == 0 ? 1 : h.h;
}

// The casts rely on Collect having paired each kind with its component type. m_batch must be set
// and begun. The result says whether the item counts as drawn or culled.
bool WorldRenderer::DrawItem(const Item& item) {
    switch (item.kind) {
        case Kind::Sprite: return DrawSprite(*static_cast<const SpriteRenderer*>(item.what));
        case Kind::Mesh: return DrawMesh(*static_cast<const MeshRenderer*>(item.what));
        case Kind::Line: return DrawLine(*static_cast<const LineRenderer*>(item.what));
        case Kind::Particles: return DrawParticles(*static_cast<const ParticleSystem*>(item.what), item.particleLook);
    }
    return false;
}

bool WorldRenderer::KeepsBackdrop(SDL_Renderer* renderer) {
    // A GPU fills the board's few triangles for next to nothing, and copying a screen-sized
    // texture costs it more (OpenGL on Mesa: about twice the frame); the CPU-only renderer
    // is the one that gains.
    if (renderer != m_infoFor) {
        SDL_RendererInfo info{};
        // The answer is remembered per renderer pointer. If SDL can't describe the renderer it
        // counts as not software, and no backdrop is built.
        m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        m_infoFor = renderer;
    }
    return m_software;
}

// Draws the first `count` sorted items over the background into a texture of the output's size. On
// false nothing usable was made, and Render draws the whole frame directly.
bool WorldRenderer::BuildBackdrop(SDL_Renderer* renderer, std::size_t count, SDL_Color background, RenderStats& stats) {
    const int w = static_cast<int>(m_width), h = static_cast<int>(m_height);
    if (m_backdrop.texture && (m_backdrop.renderer != renderer || m_backdrop.width != w || m_backdrop.height != h))
        DropBackdrop();
    if (!m_backdrop.texture) {
        if (!SDL_RenderTargetSupported(renderer)) return false;
        m_backdrop.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!m_backdrop.texture) return false;
        m_backdrop.renderer = renderer;
        m_backdrop.width = w;
        m_backdrop.height = h;
    }
    // The caller may itself be drawing into a texture, so its target is remembered and put back,
    // not assumed to be the window.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, m_backdrop.texture) != 0) {
        DropBackdrop();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer);
    RenderStats held;
    // Starts with inverted bounds; DrawSprite and DrawMesh widen them through NoteDrawn.
    m_drawnMinX = m_drawnMinY = 1e30f;
    m_drawnMaxX = m_drawnMaxY = -1e30f;
    m_batchStore.Begin(renderer);
    m_batch = &m_batchStore;
    for (std::size_t i = 0; i < count; ++i) ++(DrawItem(m_items[i]) ? held.drawn : held.culled);
    // The queued triangles must be drawn before the target is switched back, or they would land in
    // the caller's target instead of the backdrop.
    m_batch->Flush();
    held.drawCalls = m_batch->DrawCalls();
    m_batch = nullptr;
    SDL_SetRenderTarget(renderer, previous);
    // The backdrop is a finished opaque picture, so copying it overwrites pixels instead of
    // blending.
    SDL_SetTextureBlendMode(m_backdrop.texture, SDL_BLENDMODE_NONE);
    // Beyond what its items cover the backdrop is the background: only that part is copied.
    // A pixel of margin covers the rasterisers' rounding.
    if (m_drawnMaxX < m_drawnMinX) {
        // The bounds are still inverted, so every item was culled; the empty box makes Render
        // clear the output instead of copying.
        m_backdrop.box = {0, 0, 0, 0};
    } else {
        // Rounds outwards, then adds two pixels on each side: 10.4 to 20.2 becomes 8 to 23, a
        // width of 15. Clamping keeps the box inside the texture.
        const int x0 = std::clamp(static_cast<int>(std::floor(m_drawnMinX)) - 2, 0, w);
        const int y0 = std::clamp(static_cast<int>(std::floor(m_drawnMinY)) - 2, 0, h);
        const int x1 = std::clamp(static_cast<int>(std::ceil(m_drawnMaxX)) + 2, 0, w);
        const int y1 = std::clamp(static_cast<int>(std::ceil(m_drawnMaxY)) + 2, 0, h);
        m_backdrop.box = {x0, y0, x1 - x0, y1 - y0};
    }
    // These looks are the backdrop's key: it stays usable while a later frame's list begins with
    // the same ones.
    m_backdrop.looks.assign(m_looks.begin(), m_looks.begin() + static_cast<std::ptrdiff_t>(count));
    m_backdrop.stats = held;
    // Only the draw calls are added here. Render adds the drawn and culled counts whenever it uses
    // the backdrop, freshly built or not, so adding them here would count them twice.
    stats.drawCalls += held.drawCalls;
    return true;
}

RenderStats WorldRenderer::Render(Engine& engine, SDL_Renderer* renderer, int outputWidth, int outputHeight) {
    RenderStats stats;
    m_usedBackdrop = false;
    m_width = static_cast<float>(outputWidth);
    m_height = static_cast<float>(outputHeight);
    Camera* camera = Camera::Main(engine);
    SDL_Color bg = camera ? ToSdlColor(camera->BackgroundColor()) : SDL_Color{0, 0, 0, 255};
    if (!camera) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
        // Leaves the next frame nothing to compare with, so it doesn't build a backdrop from looks
        // older than this frame.
        m_lastLooks.clear();
        return stats;
    }

    m_projection = ScreenProjection::FromCamera(*camera, outputHeight);
    Collect(engine, m_projection);
    // Lower layers and orders come first, then greater depth, so nearer items cover farther ones.
    // Items equal in all that are grouped by texture, which lets neighbours share a batch; full
    // ties keep the scene's order. std::less gives unrelated pointers a consistent order, which <
    // does not promise.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return std::less<const void*>()(a.texture, b.texture);
    });

    // The frame's own look: the background, the output and the camera's projection.
    LookHash frame;
    frame.Add(static_cast<std::uint64_t>(bg.r) << 16 | static_cast<std::uint64_t>(bg.g) << 8 | bg.b);
    // Width and height share one word. A resize thereby changes every look, which is why the reuse
    // test below needs no size check.
    frame.Add(static_cast<std::uint64_t>(outputWidth) << 32 | static_cast<std::uint32_t>(outputHeight));
    frame.Add(m_projection.origin);
    frame.Add(m_projection.ex);
    frame.Add(m_projection.ey);
    frame.Add(m_projection.ez);
    // A reloaded texture may get the address of a dropped one, so the pointer in a sprite's look
    // is not enough to notice it.
    frame.Add(m_textures.Generation());
    m_looks.clear();
    for (const Item& item : m_items) {
        std::uint64_t look = LookOf(item, frame.h);
        // The backdrop lies beneath everything drawn afterwards, so it can only hold an unbroken
        // run from the start of the list. An item behind a line or particle system can't join it.
        if (look == 0) break;
        m_looks.push_back(look);
    }

    // Keep what is already kept while it looks the same; else keep what looked the same as
    // in the frame before.
    std::size_t start = 0;
    // The kept run may be shorter than the list: with 3 looks kept out of 5, changes to the last
    // two items leave the backdrop valid and drawing starts at item 3.
    const auto& kept = m_backdrop.looks;
    if (m_backdrop.texture && m_backdrop.renderer == renderer && !kept.empty() && kept.size() <= m_looks.size() &&
        std::equal(kept.begin(), kept.end(), m_looks.begin())) {
        start = kept.size();
    } else {
        // Counts the leading looks shared with the last frame: A B C D followed by A B X D gives
        // 2. An item must therefore hold still for two frames before it is kept, and one that
        // keeps moving doesn't force a rebuild each frame.
        std::size_t same = 0;
        while (same < m_looks.size() && same < m_lastLooks.size() && m_looks[same] == m_lastLooks[same]) ++same;
        // BuildBackdrop comes last as it is the costly step and changes the backdrop. If no run is
        // kept, the old looks are cleared so the stale picture can't match, while the texture
        // stays for reuse.
        if (same > 0 && KeepsBackdrop(renderer) && BuildBackdrop(renderer, same, bg, stats)) start = same;
        else if (m_backdrop.texture)
            m_backdrop.looks.clear();
    }
    if (start > 0) {
        // Background around the kept items' box, the box from the backdrop: every pixel is
        // written once.
        const SDL_Rect& box = m_backdrop.box;
        // The strips above, below, left and right of the box. For an 800x600 output and a 400x300
        // box at 100,50 they are 800x50, 800x250, 100x300 and 300x300, meeting without overlap.
        const SDL_Rect around[4] = {{0, 0, outputWidth, box.y},
                                    {0, box.y + box.h, outputWidth, outputHeight - box.y - box.h},
                                    {0, box.y, box.x, box.h},
                                    {box.x + box.w, box.y, outputWidth - box.x - box.w, box.h}};
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        if (box.w <= 0 || box.h <= 0) {
            SDL_RenderClear(renderer);
        } else {
            for (const SDL_Rect& r : around)
                if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
            SDL_RenderCopy(renderer, m_backdrop.texture, &box, &box);
        }
        stats.drawn += m_backdrop.stats.drawn;
        stats.culled += m_backdrop.stats.culled;
        m_usedBackdrop = true;
    } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
    }
    // This frame's looks become the ones to compare with next time; the swap hands the old buffer
    // back for reuse.
    std::swap(m_lastLooks, m_looks);

    m_batchStore.Begin(renderer);
    m_batch = &m_batchStore;
    // Items before `start` are already on screen from the backdrop; drawing them again would blend
    // translucent ones twice.
    for (std::size_t i = start; i < m_items.size(); ++i) ++(DrawItem(m_items[i]) ? stats.drawn : stats.culled);
    m_batch->Flush();
    stats.drawCalls += m_batch->DrawCalls() + (start > 0 ? 1 : 0);
    m_batch = nullptr;
    // The items hold raw pointers to components, which may be gone by the next frame.
    m_items.clear();
    return stats;
}

void WorldRenderer::Collect(Engine& engine, const ScreenProjection& projection) {
    m_items.clear();
    engine.Scenes().ForEachObject(false, [&](GameObject& go) {
        for (std::size_t i = 0, n = go.ComponentCount(); i < n; ++i) {
            Component* c = go.GetComponentAt(i);
            if (!c->IsEnabled()) continue;
            // Depth comes from the object's position alone, so a large or tilted mesh sorts as one
            // point.
            float depth = projection.Apply(go.GetTransform()->Position()).z;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
                if (s->IsVisible())
                    m_items.push_back({s->SortingLayer(), s->SortingOrder(), depth, Kind::Sprite, s, nullptr,
                                       m_textures.Get(s->GetSprite()->Path()).texture});
            } else if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
                if (m->IsVisible()) m_items.push_back({m->SortingLayer(), m->SortingOrder(), depth, Kind::Mesh, m, nullptr, nullptr});
            } else if (auto* l = dynamic_cast<LineRenderer*>(c)) {
                if (l->IsVisible()) m_items.push_back({l->SortingLayer(), l->SortingOrder(), depth, Kind::Line, l, nullptr, nullptr});
            } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
                if (p->ParticleCount() == 0) continue;
                // A particle system without a renderer component still draws, at layer 0 and order
                // 0 with the soft dot. A disabled renderer component hides it.
                const auto* look = go.GetComponent<ParticleSystemRenderer>();
                if (look && !look->IsEnabled()) continue;
                m_items.push_back({look ? look->SortingLayer() : 0, look ? look->SortingOrder() : 0, depth,
                                   Kind::Particles, p, look, nullptr});
            }
        }
        return true;
    });
}

// Lines and particles don't report here: their look is 0, so they never enter the backdrop whose
// box these bounds make.
void WorldRenderer::NoteDrawn(float minX, float minY, float maxX, float maxY) {
    m_drawnMinX = std::min(m_drawnMinX, minX), m_drawnMinY = std::min(m_drawnMinY, minY);
    m_drawnMaxX = std::max(m_drawnMaxX, maxX), m_drawnMaxY = std::max(m_drawnMaxY, maxY);
}

bool WorldRenderer::OnScreen(float minX, float minY, float maxX, float maxY) const {
    // Touching an edge counts as on screen. Inverted start bounds fail the test, so a shape
    // without points is culled.
    return maxX >= 0 && maxY >= 0 && minX <= m_width && minY <= m_height;
}

bool WorldRenderer::DrawSprite(const SpriteRenderer& r) {
    const Sprite& sprite = *r.GetSprite();
    const Texture& tex = m_textures.Get(sprite.Path());
    const TexelCover& cover = tex.cover;
    if (cover.empty) return false;
    Vector2 px = sprite.SizePixels();
    // A sprite without a size of its own takes the art's logical size, not its rasterised one, so
    // the raster scale doesn't change its size in the world.
    if (px.x <= 0 || px.y <= 0) px = tex.logicalSize;
    Vector2 size = px / sprite.PixelsPerUnit();
    Vector2 pivot = sprite.Pivot();

    const Transform* t = r.GetTransform();
    Vector3 o = t->Position();
    Vector3 ax = t->TransformVector({1, 0, 0});
    Vector3 ay = t->TransformVector({0, 1, 0});
    // Local extents around the pivot: 100 pixels at 50 per unit with pivot 0.5 run from -1 to 1.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    // Screen position of the sprite's bottom left corner and its edges.
    Vector3 bl = m_projection.Apply(o + ax * x0 + ay * y0);
    Vector3 right = m_projection.Apply(o + ax * x1 + ay * y0) - bl;
    Vector3 up = m_projection.Apply(o + ax * x0 + ay * y1) - bl;
    // Texture coordinates (rows top down) to the screen, through the mirroring.
    const bool flipX = r.FlipX(), flipY = r.FlipY();
    auto toScreen = [&](float u, float v) {
        // v counts from the top row and fy from the bottom edge, so the unflipped case is the one
        // that inverts v.
        float fx = flipX ? 1 - u : u, fy = flipY ? v : 1 - v;
        return SDL_FPoint{bl.x + right.x * fx + up.x * fy, bl.y + right.y * fx + up.y * fy};
    };

    // Only the rectangle that holds visible texels is drawn.
    SDL_Vertex v[4];
    // Bottom left, bottom right, top right, top left. The grid below relies on this order when it
    // picks its edges.
    const SDL_FPoint uv[4] = {{cover.u0, cover.v1}, {cover.u1, cover.v1}, {cover.u1, cover.v0}, {cover.u0, cover.v0}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    SDL_Color col = ToSdlColor(r.GetColor());
    for (int i = 0; i < 4; ++i) {
        v[i] = {toScreen(uv[i].x, uv[i].y), col, uv[i]};
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
    }
    if (!OnScreen(minX, minY, maxX, maxY)) return false;
    NoteDrawn(minX, minY, maxX, maxY);
    m_batch->Use(tex.texture);

    // Round art with a hole: its annulus.
    if (!cover.mesh.empty()) {
        int base = -1;
        for (const SDL_FPoint& p : cover.mesh) {
            int k = m_batch->Add({toScreen(p.x, p.y), col, p});
            // The mesh's indices count from its own first vertex, so they are shifted by where
            // that vertex landed in the batch. This needs Add to number the vertices
            // consecutively.
            if (base < 0) base = k;
        }
        for (std::size_t i = 0; i + 2 < cover.indices.size(); i += 3)
            m_batch->Triangle(base + cover.indices[i], base + cover.indices[i + 1], base + cover.indices[i + 2]);
        return true;
    }

    // SDL's software rasteriser misplaces textured triangles that are much larger than the
    // screen and partly off it (a ring band at the board's edge): big sprites go as a grid of
    // smaller quads, the ones wholly off screen left out.
    const float extent = std::max(maxX - minX, maxY - minY);
    // Cells are about 256 pixels: an extent of 600 gives 3 per side. Beyond 2048 the count stays
    // at 8 and the cells grow instead.
    const int n = extent > 256.0f ? std::min(8, static_cast<int>(std::ceil(extent / 256.0f))) : 1;
    if (n == 1) {
        m_batch->Quad(v[0], v[1], v[2], v[3]);
        return true;
    }
    // Interpolates along the bottom and top edges, then between them. Position and texture
    // coordinate use the same fractions, so the cells join into the same picture as the single
    // quad.
    auto at = [&](float fx, float fy) {
        auto lerp = [](SDL_FPoint a, SDL_FPoint b, float f) { return SDL_FPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; };
        SDL_FPoint bottom = lerp(v[0].position, v[1].position, fx), top = lerp(v[3].position, v[2].position, fx);
        SDL_FPoint uvBottom = lerp(v[0].tex_coord, v[1].tex_coord, fx), uvTop = lerp(v[3].tex_coord, v[2].tex_coord, fx);
        return SDL_Vertex{lerp(bottom, top, fy), col, lerp(uvBottom, uvTop, fy)};
    };
    const float step = 1.0f / static_cast<float>(n);
    for (int iy = 0; iy < n; ++iy)
        for (int ix = 0; ix < n; ++ix) {
            float fx0 = static_cast<float>(ix) * step, fy0 = static_cast<float>(iy) * step;
            SDL_Vertex q[4] = {at(fx0, fy0), at(fx0 + step, fy0), at(fx0 + step, fy0 + step), at(fx0, fy0 + step)};
            float qx0 = 1e30f, qy0 = 1e30f, qx1 = -1e30f, qy1 = -1e30f;
            for (const SDL_Vertex& qv : q) {
                qx0 = std::min(qx0, qv.position.x), qx1 = std::max(qx1, qv.position.x);
                qy0 = std::min(qy0, qv.position.y), qy1 = std::max(qy1, qv.position.y);
            }
            if (OnScreen(qx0, qy0, qx1, qy1)) m_batch->Quad(q[0], q[1], q[2], q[3]);
        }
    return true;
}

bool WorldRenderer::DrawMesh(const MeshRenderer& r) {
    const Mesh& mesh = *r.GetMesh();
    if (!mesh.IsValid() || mesh.indices.empty()) return false;
    const Transform* t = r.GetTransform();
    Vector3 o = t->Position();
    Vector3 ax = t->TransformVector({1, 0, 0}), ay = t->TransformVector({0, 1, 0}), az = t->TransformVector({0, 0, 1});
    Color tint = r.GetColor();
    // Vertices are projected into a scratch buffer first, so a mesh that proves to be off screen
    // leaves nothing in the batch.
    m_scratch.clear();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& lv = mesh.vertices[i];
        Vector3 s = m_projection.Apply(o + ax * lv.x + ay * lv.y + az * lv.z);
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        // Vertex colours are optional; when present there must be one per vertex, and the
        // renderer's colour tints them.
        Color c = mesh.colors.empty() ? tint : tint * mesh.colors[i];
        m_scratch.push_back({{s.x, s.y}, ToSdlColor(c), {0, 0}});
    }
    if (!OnScreen(minX, minY, maxX, maxY)) return false;
    NoteDrawn(minX, minY, maxX, maxY);
    m_batch->Use(nullptr);
    int base = -1;
    for (const SDL_Vertex& v : m_scratch) {
        int k = m_batch->Add(v);
        if (base < 0) base = k;
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        m_batch->Triangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
    return true;
}

bool WorldRenderer::DrawLine(const LineRenderer& r) {
    const auto& points = r.Positions();
    const Transform* t = r.GetTransform();
    std::size_t n = points.size();
    m_scratch.clear();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    std::vector<Vector2>& screen = m_screenPoints;
    screen.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 w = r.UseWorldSpace() ? points[i] : t->TransformPoint(points[i]);
        Vector3 s = m_projection.Apply(w);
        screen[i] = {s.x, s.y};
    }
    // Pads by the full greater width though only half lies on each side of the line, so the test
    // errs towards drawing.
    float pad = std::max(r.StartWidth(), r.EndWidth()) * m_projection.pixelsPerUnit;
    for (const Vector2& s : screen) {
        minX = std::min(minX, s.x - pad), maxX = std::max(maxX, s.x + pad);
        minY = std::min(minY, s.y - pad), maxY = std::max(maxY, s.y + pad);
    }
    if (!OnScreen(minX, minY, maxX, maxY)) return false;
    m_batch->Use(nullptr);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Vector2 a = screen[i], b = screen[i + 1];
        Vector2 d = (b - a).Normalized();
        // Coincident points have no direction to build a width across, so their segment is
        // skipped.
        if (d.SqrMagnitude() == 0) continue;
        Vector2 nrm{-d.y, d.x};
        // Width and colour advance by point index, not by length: with 5 points the second segment
        // runs from 0.25 to 0.5 however long it is. The loop body needs two points, so n - 1 is at
        // least 1.
        float ta = static_cast<float>(i) / static_cast<float>(n - 1);
        float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        auto width = [&](float f) {
            // Half the width in pixels, as it is applied to both sides: widths 0.1 to 0.3 at the
            // midpoint with 72 pixels per unit give 7.2.
            return (r.StartWidth() + (r.EndWidth() - r.StartWidth()) * f) * m_projection.pixelsPerUnit * 0.5f;
        };
        SDL_Color ca = ToSdlColor(Color::Lerp(r.StartColor(), r.EndColor(), ta));
        SDL_Color cb = ToSdlColor(Color::Lerp(r.StartColor(), r.EndColor(), tb));
        Vector2 oa = nrm * width(ta), ob = nrm * width(tb);
        m_batch->Quad({{a.x + oa.x, a.y + oa.y}, ca, {0, 0}}, {{b.x + ob.x, b.y + ob.y}, cb, {0, 0}},
                      {{b.x - ob.x, b.y - ob.y}, cb, {0, 0}}, {{a.x - oa.x, a.y - oa.y}, ca, {0, 0}});
    }
    return true;
}

bool WorldRenderer::DrawParticles(const ParticleSystem& p, const ParticleSystemRenderer* look) {
    const Texture& tex = (look && look->GetSprite()) ? m_textures.Get(look->GetSprite()->Path()) : m_textures.SoftDot();
    if (tex.pending) return false;
    const Transform* t = p.GetTransform();
    bool local = p.GetSimulationSpace() == SimulationSpace::Local;
    // Particles in local space grow with the object, by its x scale only; fabs keeps a mirrored
    // object from giving negative sizes. In world space the object's scale has no effect.
    float scale = local ? std::fabs(t->LossyScale().x) : 1.0f;
    m_batch->Use(tex.texture, (look && look->Additive()) ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    bool any = false;
    for (const Particle& q : p.Particles()) {
        Vector3 w = local ? t->TransformPoint(q.position) : q.position;
        Vector3 s = m_projection.Apply(w);
        // Half the side in pixels: size 0.5 at scale 1 and 72 pixels per unit gives 18. Particles
        // of zero or negative size are skipped.
        float h = 0.5f * q.size * scale * m_projection.pixelsPerUnit;
        if (h <= 0 || !OnScreen(s.x - h, s.y - h, s.x + h, s.y + h)) continue;
        SDL_Color c = ToSdlColor(q.color);
        // The square always faces the screen unrotated. Screen y grows downwards, so the bottom
        // corners are at s.y + h with v = 1.
        m_batch->Quad({{s.x - h, s.y + h}, c, {0, 1}}, {{s.x + h, s.y + h}, c, {1, 1}}, {{s.x + h, s.y - h}, c, {1, 0}},
                      {{s.x - h, s.y - h}, c, {0, 0}});
        any = true;
    }
    // False when no particle was on screen, so the whole system counts as culled.
    return any;
}

}  // namespace engine::sdl
