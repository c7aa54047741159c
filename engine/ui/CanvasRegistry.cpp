#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Of(Engine& engine) { return engine.Services().Get<CanvasRegistry>(); }

CanvasRegistry* CanvasRegistry::Find(Engine& engine) { return engine.Services().Find<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) != m_canvases.end()) return;
    m_canvases.push_back(&canvas);
    m_rootsKnown = false;
    canvas.MarkLayoutChanged();
}

void CanvasRegistry::Remove(Canvas& canvas) {
    if (std::erase(m_canvases, &canvas) > 0) canvas.GetEngine().TouchLayout();
    m_rootsKnown = false;
}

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

const std::vector<Canvas*>& CanvasRegistry::RootCanvases(const Engine& engine) const {
    // Asked every frame; which canvases are roots changes only with the hierarchy.
    if (!m_rootsKnown || m_rootsSerial != engine.HierarchySerial()) {
        m_roots.clear();
        m_rootsAllRects = true;
        for (Canvas* c : m_canvases)
            if (c->IsRootCanvas()) {
                m_roots.push_back(c);
                m_rootsAllRects = m_rootsAllRects && c->GetRectTransform() != nullptr;
            }
        m_rootsSerial = engine.HierarchySerial();
        m_rootsKnown = true;
    }
    return m_roots;
}

void CanvasRegistry::UpdateLayout() const {
    if (m_canvases.empty()) return;
    // A pass over unchanged layout inputs moves nothing (it is idempotent): skip it, and lay
    // out only the elements whose inputs changed (and what lies under them).
    Engine& engine = m_canvases.front()->GetEngine();
    const LayoutKey key{engine.LayoutSerial(), engine.Screen().Width(), engine.Screen().Height()};
    if (m_laidOut && key == m_lastLayout) return;
    const bool resized = !m_laidOut || key.width != m_lastLayout.width || key.height != m_lastLayout.height;
    const std::vector<Canvas*>& roots = RootCanvases(engine);
    // Roots with rects lay out only what was marked: with no mark since the last pass over
    // the same roots there is nothing to do (a moved element was placed when it moved).
    const std::uint64_t marks = engine.LayoutMarkSerial();
    if (!resized && marks == m_passMarks && m_rootsAllRects && roots == m_passRoots) {
        m_lastLayout = key;
        return;
    }
    // Read before the pass: a mark made during it brings another pass.
    m_passMarks = marks;
    m_passRoots.assign(roots.begin(), roots.end());
    for (Canvas* c : roots) {
        // A new screen size changes every rect.
        if (resized)
            c->UpdateLayout();
        else
            c->UpdateChangedLayout();
    }
    // Read after the pass: its own writes count as seen.
    m_lastLayout = {engine.LayoutSerial(), key.width, key.height};
    m_laidOut = true;
}

}  // namespace engine
