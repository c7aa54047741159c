#pragma once
// The enabled canvases of one engine: an engine service, so nothing is global. Gives the
// renderer and the event system one agreed order of UI graphics.

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Graphic;

class CanvasRegistry {
public:
    static CanvasRegistry& Of(Engine& engine);
    static CanvasRegistry* Find(Engine& engine);

    // In enable order.
    const std::vector<Canvas*>& Canvases() const { return m_canvases; }
    // Root canvases, bottom first: ascending sort order, equal orders in enable order.
    std::vector<Canvas*> SortedRootCanvases() const;
    // Every enabled graphic of an active object under a root canvas, bottom first: canvases
    // as above, then hierarchy order (parents before children, later siblings on top).
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // Layout pass over every root canvas (Transforms follow the rect layout); skipped when
    // no layout input changed since the last one.
    void UpdateLayout() const;

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    // Whether a CanvasGroup was ever added in this engine (group walks are skipped until then).
    bool HadCanvasGroup() const { return m_hadCanvasGroup; }
    void NoteCanvasGroup() { m_hadCanvasGroup = true; }

private:
    struct LayoutKey {
        std::uint64_t serial = 0;
        int width = 0, height = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    // The root canvases among them, in enable order, as of a hierarchy serial.
    const std::vector<Canvas*>& RootCanvases(const Engine& engine) const;

    std::vector<Canvas*> m_canvases;
    mutable std::vector<Canvas*> m_roots;
    mutable std::uint64_t m_rootsSerial = 0;
    mutable bool m_rootsKnown = false;
    mutable bool m_rootsAllRects = false;  // every root has a RectTransform
    // The roots and the mark serial of the last pass.
    mutable std::vector<Canvas*> m_passRoots;
    mutable std::uint64_t m_passMarks = 0;
    mutable LayoutKey m_lastLayout;
    mutable bool m_laidOut = false;
    bool m_hadCanvasGroup = false;
};

}  // namespace engine
