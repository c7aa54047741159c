#include "backends/sdl/UiLayer.h"

#include <cmath>

#include "backends/sdl/GeometryBatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

UiLayer::UiLayer(Engine& engine, TextRenderer& text) : m_engine(engine) {
    if (text.HasFont()) TextMeasurement::Of(engine).SetMeasurer(&text);
}

UiLayer::~UiLayer() { TextMeasurement::Of(m_engine).SetMeasurer(nullptr); }

void UiLayer::Render(Engine& engine, RenderContext& c) {
    UIDrawList::Build(engine, m_items);
    m_drawn = 0;
    GeometryBatch batch(c.renderer);
    const float h = static_cast<float>(c.height);
    bool clipping = false;
    Rect clip;
    auto setClip = [&](const UIDrawItem& item) {
        if (item.clipped == clipping && (!clipping || item.clipRect == clip)) return;
        batch.Flush();
        clipping = item.clipped;
        clip = item.clipRect;
        if (!clipping) {
            SDL_RenderSetClipRect(c.renderer, nullptr);
            return;
        }
        SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(h - clip.YMax())),
                   static_cast<int>(std::ceil(clip.width)), static_cast<int>(std::ceil(clip.height))};
        SDL_RenderSetClipRect(c.renderer, &r);
    };
    for (const UIDrawItem& item : m_items) {
        setClip(item);
        if (item.image) {
            // An image without a sprite is a plain rectangle of its colour (panels, scrims).
            SDL_Texture* texture = item.image->GetSprite() ? c.textures.Get(item.image->GetSprite()->Path()).texture : nullptr;
            m_triangles.clear();
            ImageFill::Triangles(item.image->Fill(), m_triangles);
            SDL_Color col = ToSdlColor(item.color);
            batch.Use(texture);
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
                    int px = std::max(1, static_cast<int>(std::lround(p.size * item.canvasScale)));
                    c.text.DrawPiece(p.text, px, s.x, h - s.y, item.color);
                }
            }
            ++m_drawn;
        }
    }
    batch.Flush();
    if (clipping) SDL_RenderSetClipRect(c.renderer, nullptr);
}

}  // namespace engine::sdl
