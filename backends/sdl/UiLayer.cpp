/*
 * Turns the frame's UI draw list into batched SDL geometry. Render rebuilds the list, walks it in
 * order, sets the clip for an item and then adds its image triangles to the batch or hands its
 * text to the text renderer. Whatever goes to the renderer outside the batch, a clip change or a
 * label, flushes the batch first, so items land in list order. UI and texture coordinates run
 * bottom up while SDL's run top down, hence the h - y and 1 - v flips.
 */
#include "backends/sdl/UiLayer.h"

#include <cmath>

#include "backends/sdl/GeometryBatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

UiLayer::UiLayer(Engine& engine, TextRenderer& text) : m_engine(engine) {
    // The engine is handed the address of `text`, so the text renderer has to stay alive as long
    // as this layer does.
    if (text.HasFont()) TextMeasurement::Of(engine).SetMeasurer(&text);
}

UiLayer::~UiLayer() { TextMeasurement::Of(m_engine).SetMeasurer(nullptr); }

// The part of the rectangle the placed texture covers, with its texture coordinates.
static void DrawPlaced(const UIDrawItem& item, SDL_Color col, float h, GeometryBatch& batch) {
    // Texture coordinates are uv * scale + offset. A scale of 0 would put the whole rectangle on
    // one texel and divide by zero below, so nothing is drawn.
    const Vector2 o = item.image->TextureOffset(), k = item.image->TextureScale();
    if (k.x == 0 || k.y == 0) return;
    // Solves 0 <= uv * scale + offset <= 1 for uv and cuts the result to the rectangle. Scale 2
    // with offset -0.5 gives 0.25 to 0.75, the middle half. A negative scale mirrors and yields
    // the ends reversed, hence the swap. False means the texture misses the rectangle.
    auto range = [](float offset, float scale, float& lo, float& hi) {
        float a = (0 - offset) / scale, b = (1 - offset) / scale;
        if (a > b) std::swap(a, b);
        lo = std::max(0.0f, a);
        hi = std::min(1.0f, b);
        return lo < hi;
    };
    float u0, u1, v0, v1;
    if (!range(o.x, k.x, u0, u1) || !range(o.y, k.y, v0, v1)) return;
    const Vector2 corners[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    int idx[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 uv = corners[i];
        const Vector2 s = item.ToScreen(item.localRect.PointAt(uv));
        const Vector2 t{uv.x * k.x + o.x, uv.y * k.y + o.y};
        idx[i] = batch.Add({{s.x, h - s.y}, col, {t.x, 1.0f - t.y}});
    }
    batch.Triangle(idx[0], idx[1], idx[2]);
    batch.Triangle(idx[0], idx[2], idx[3]);
}

void UiLayer::Render(Engine& engine, RenderContext& c) {
    UIDrawList::Build(engine, m_items);
    m_drawn = 0;
    GeometryBatch& batch = m_batch;
    batch.Begin(c.renderer);
    const float h = static_cast<float>(c.height);
    bool clipping = false;
    Rect clip;
    auto setClip = [&](const UIDrawItem& item) {
        // The rectangles are compared only while clipping, since an unclipped item's clipRect has
        // no effect.
        if (item.clipped == clipping && (!clipping || item.clipRect == clip)) return;
        // Triangles already queued belong to the old clip, so they must be drawn before it
        // changes.
        batch.Flush();
        clipping = item.clipped;
        clip = item.clipRect;
        if (!clipping) {
            SDL_RenderSetClipRect(c.renderer, nullptr);
            return;
        }
        // SDL wants the top edge: with h 720 and a clip from y 100 to 200, the top is 720 - 200 =
        // 520.
        SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(h - clip.YMax())),
                   static_cast<int>(std::ceil(clip.width)), static_cast<int>(std::ceil(clip.height))};
        SDL_RenderSetClipRect(c.renderer, &r);
    };
    for (const UIDrawItem& item : m_items) {
        setClip(item);
        if (item.image) {
            // An image without a sprite is a plain rectangle of its colour (panels, scrims).
            const Texture* art = item.image->GetSprite() ? &c.textures.Get(item.image->GetSprite()->Path()) : nullptr;
            if (art && art->pending) continue;  // shows once rasterised
            SDL_Texture* texture = art ? art->texture : nullptr;
            m_triangles.clear();
            ImageFill::Triangles(item.image->Fill(), m_triangles);
            SDL_Color col = ToSdlColor(item.color);
            batch.Use(texture);
            // A placement counts only for an unfilled image; with a fill method the fill's
            // triangles are drawn and the placement is ignored.
            if (item.image->HasTexturePlacement() && item.image->GetFillMethod() == FillMethod::None) {
                DrawPlaced(item, col, h, batch);
                ++m_drawn;
                continue;
            }
            for (std::size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
                int idx[3];
                for (int k = 0; k < 3; ++k) {
                    Vector2 uv = m_triangles[i + static_cast<std::size_t>(k)];
                    Vector2 s = item.ToScreen(item.localRect.PointAt(uv));
                    idx[k] = batch.Add({{s.x, h - s.y}, col, {uv.x, 1.0f - uv.y}});
                }
                batch.Triangle(idx[0], idx[1], idx[2]);
            }
            ++m_drawn;
        } else if (item.text) {
            batch.Flush();
            TextLayoutResult layout = item.text->Layout();
            for (const TextLine& line : layout.lines) {
                for (const TextPiece& p : line.pieces) {
                    Vector2 s = item.ToScreen({p.x, p.top});
                    // Glyphs are asked for in whole pixels, at least 1, so tiny text on a small
                    // canvas still has a valid size.
                    int px = std::max(1, static_cast<int>(std::lround(p.size * item.canvasScale)));
                    c.text.DrawPiece(p.text, px, s.x, h - s.y, item.color);
                }
            }
            ++m_drawn;
        }
    }
    batch.Flush();
    // The clip is renderer state and would otherwise cut off whatever is drawn after the UI.
    if (clipping) SDL_RenderSetClipRect(c.renderer, nullptr);
}

}  // namespace engine::sdl
