#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void UIDrawList::Build(Engine& engine, std::vector<UIDrawItem>& out) {
    out.clear();
    CanvasRegistry* registry = CanvasRegistry::Find(engine);
    if (!registry) return;
    registry->UpdateLayout();
    std::vector<Graphic*> graphics;
    registry->CollectGraphics(graphics);
    for (Graphic* g : graphics) {
        RectTransform* rt = g->GetRectTransform();
        if (!rt) continue;
        UIDrawItem item;
        item.graphic = g;
        item.image = dynamic_cast<const Image*>(g);
        item.text = item.image ? nullptr : dynamic_cast<const Text*>(g);
        if (!item.image && !item.text) continue;
        if (item.text && item.text->GetText().empty()) continue;
        item.color = g->DrawColor();
        if (item.color.a <= 0) continue;
        item.clipped = RectMask::ClipRectFor(*g->GetGameObject(), item.clipRect);
        if (item.clipped && item.clipRect.IsEmpty()) continue;
        item.localRect = item.image ? item.image->DrawRect() : rt->GetRect();
        item.origin = rt->LocalToScreenPoint({0, 0});
        item.axisX = rt->LocalToScreenPoint({1, 0}) - item.origin;
        item.axisY = rt->LocalToScreenPoint({0, 1}) - item.origin;
        if (item.clipped) {
            // Wholly outside its mask: nothing to draw (long scroll lists).
            Vector2 a = item.ToScreen(item.localRect.Min()), b = item.ToScreen({item.localRect.XMax(), item.localRect.y});
            Vector2 c = item.ToScreen(item.localRect.Max()), d = item.ToScreen({item.localRect.x, item.localRect.YMax()});
            Vector2 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
            Vector2 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
            if (!Rect::MinMax(lo, hi).Overlaps(item.clipRect)) continue;
        }
        if (Canvas* c = g->RootCanvas()) {
            item.canvasScale = c->ScaleFactor();
            item.sortOrder = c->SortOrder();
        }
        out.push_back(item);
    }
}

}  // namespace engine
