#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Of(Engine& engine) { return engine.Services().Get<CanvasRegistry>(); }

CanvasRegistry* CanvasRegistry::Find(Engine& engine) { return engine.Services().Find<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) m_canvases.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(m_canvases, &canvas); }

std::vector<Canvas*> CanvasRegistry::SortedRootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : m_canvases)
        if (c->IsRootCanvas() && c->GetGameObject()->ActiveInHierarchy()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return roots;
}

void CanvasRegistry::CollectGraphics(std::vector<Graphic*>& out) const {
    for (Canvas* c : SortedRootCanvases()) {
        // Depth first, parents before children: the draw order.
        for (Graphic* g : c->GetGameObject()->GetComponentsInChildren<Graphic>(false))
            if (g->IsEnabled()) out.push_back(g);
    }
}

void CanvasRegistry::UpdateLayout() const {
    for (Canvas* c : m_canvases)
        if (c->IsRootCanvas()) c->UpdateLayout();
}

}  // namespace engine
