#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world. Its rectangle is the
// screen measured in canvas units, scaled from a reference resolution the way a "scale with
// screen size" scaler does: the log of the scale blends the width ratio and the height ratio
// by MatchWidthOrHeight (0 follows the width, 1 the height).
//
// A root canvas drives its own RectTransform (the object needs one; Create makes both) and
// Transform: centred on the screen, scaled by ScaleFactor, so its children's world points
// are screen pixels.
// Canvases nested in another canvas's tree are plain elements of it; only the root's sort
// order and scale count.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Engine;
class RectTransform;

class Canvas final : public Component {
public:
    static constexpr Vector2 kDefaultReferenceResolution{1920.0f, 1080.0f};

    // A new root object with a RectTransform and a Canvas.
    static Canvas* Create(Engine& engine, std::string name = "Canvas", int sortOrder = 0);

    // Higher sort orders draw on top and take pointer hits first.
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 r);
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1

    // Screen pixels per canvas unit for a screen size (and for the engine's screen).
    static float ScaleFor(Vector2 screenPixels, Vector2 reference, float match);
    float ScaleFactor() const;
    // The screen in canvas units.
    Vector2 CanvasSize() const;
    Vector2 ScreenToCanvasPoint(Vector2 screen) const { return screen / ScaleFactor(); }
    Vector2 CanvasToScreenPoint(Vector2 canvas) const { return canvas * ScaleFactor(); }

    // No canvas above it in the hierarchy.
    bool IsRootCanvas() const;
    // The canvas at the top of the tree the object is in (itself included), or null.
    static Canvas* RootCanvasOf(const GameObject& object);

    RectTransform* GetRectTransform() const;

    // Places the root canvas for the current screen and lays its whole tree out.
    void UpdateLayout() const;
    // The same for the parts of the tree whose layout inputs changed since the last pass.
    void UpdateChangedLayout() const;

protected:
    void OnAttach() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    friend class CanvasRegistry;
    void DriveRootTransform() const;
    void MarkLayoutChanged() const;

    int m_sortOrder = 0;
    Vector2 m_referenceResolution = kDefaultReferenceResolution;
    float m_match = 0.5f;
    mutable float m_scale = 1.0f;
    mutable Vector2 m_scaleScreen;
    mutable bool m_scaleKnown = false;
    mutable Ref<RectTransform> m_rect;
    mutable std::uint64_t m_rectRevision = 0;
};

// Canvas::RootCanvasOf for one object, walked again only when its own chain of ancestors or
// their components changed (a walk tests every component of every ancestor). Some object in
// the engine changing parent or components only costs a check of the chain.
class RootCanvasCache {
public:
    Canvas* Of(const GameObject& object);

private:
    bool SameChain(const GameObject& object) const;
    void Remember(const GameObject& object);

    struct Link {
        const Transform* transform;
        std::uint64_t componentRevision;
    };
    static constexpr int kMaxChain = 16;  // deeper chains are walked again on every change
    std::array<Link, kMaxChain> m_chain{};
    int m_length = 0;
    bool m_known = false;
    bool m_deep = false;
    std::uint64_t m_serial = 0;
    Ref<Canvas> m_canvas;
};

}  // namespace engine
