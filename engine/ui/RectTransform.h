#pragma once
// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent
// rectangle), a pivot (fraction of its own rectangle), the size beyond the anchors' span
// and the pivot's offset from the anchors. Rotation and scale are the object's Transform.
//
// The object's Transform is kept in step: its local position is the pivot's place in the
// parent's local space (relative to the parent's pivot), so world points of UI objects are
// screen pixels (the root canvas sits at the screen centre, scaled by its scale factor).
// Code that moves the Transform directly (re-parenting with world placement kept) is seen
// at the next query and becomes the new anchored position.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component, private ILayoutWatcher {
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    // Both anchors at once (animations and the safe area set them together).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 v);
    // Size minus the anchors' span of the parent: the size itself when both anchors meet.
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // Anchors, pivot and size at once, left as the three setters one after another leave
    // them: builders set all of them on every new element, and each setter lays it out.
    void SetShape(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta);
    // Pivot relative to the anchor reference point, in the parent's local units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Rotation about z in degrees and uniform or per-axis scale, on the object's Transform.
    void SetLocalRotationZ(float degrees);
    float LocalRotationZ() const;
    void SetLocalScale(Vector3 scale);
    Vector3 LocalScale() const;

    // Width and height along one axis from both anchors and the size delta.
    void SetSizeWithCurrentAnchors(bool vertical, float size);

    // The rectangle in its own local space, relative to the pivot (canvas units when no
    // scale lies between it and the canvas).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Corners in screen pixels: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Bounds of the corners in screen pixels.
    Rect ScreenRect() const;
    // Bounds in canvas units of the root canvas (screen pixels ÷ its scale factor).
    Rect CanvasRect() const;
    // Screen pixel -> local rectangle space; false when the element is squashed flat.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    Vector2 LocalToScreenPoint(Vector2 local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Nearest RectTransform on a parent object, or null at the top of a UI tree.
    RectTransform* ParentRect() const;
    // The Canvas on this object, if any.
    Canvas* OwnCanvas() const;
    // Canvas at the top of this element's tree (the one whose scale applies), or null.
    Canvas* RootCanvas() const;

    // Brings the Transforms of this element and its ancestors in line with their layout.
    // Queries above do it themselves; renderers of raw Transforms may call it.
    void SyncTransform() const;
    // The same for this element and its whole subtree.
    void SyncSubtree() const;
    // The per-frame pass: only the parts of the subtree whose layout inputs changed since.
    void SyncChanged() const;
    // Marks the element for the next pass (and its parents as leading to it).
    void MarkLayoutChanged() const;

protected:
    void OnAttach() override;
    void OnCreate() override;

private:
    friend class Canvas;
    // Local position of the pivot for an anchored position, in the parent's local space.
    Vector2 AnchorReference() const;
    void SyncSelf() const;
    // Writes placed into the Transform's local x and y (keeping z) as this element's own write.
    void Place(Transform& t, Vector3 local, Vector2 placed) const;
    void Relayout(bool changed);
    void OnLayoutInputChanged() override;
    void ForgetChangedChildren() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchoredPosition;
    // Local position this component last wrote, to notice moves made through the Transform.
    mutable Vector2 m_written;
    mutable bool m_hasWritten = false;
    // Component lookups kept until the object's (or the parent's) components change; the
    // layout asks for them on every rect and sync.
    mutable Canvas* m_ownCanvas = nullptr;
    mutable std::uint64_t m_ownCanvasRevision = 0;
    mutable RectTransform* m_parentRect = nullptr;
    mutable const Transform* m_parentRectOf = nullptr;
    mutable std::uint64_t m_parentRectRevision = 0;
    // The last GetRect and what it was worked out for.
    struct RectKey {
        std::uint64_t rects, hierarchy;
        int width, height;
        bool operator==(const RectKey&) const = default;
    };
    mutable Rect m_rect;
    mutable RectKey m_rectKey{};
    mutable bool m_rectKnown = false;
    // The last AnchorReference: it follows the parent's rect and this element's anchors and
    // pivot, so the same key holds it.
    mutable Vector2 m_reference;
    mutable RectKey m_referenceKey{};
    mutable bool m_referenceKnown = false;
    // For the per-frame pass: this element's inputs changed / some element below it did.
    mutable bool m_changed = true;
    mutable bool m_changedBelow = true;
    // Children that are marked or lead to a mark, so the pass visits no others.
    mutable std::vector<Ref<RectTransform>> m_changedChildren;
    mutable const RectTransform* m_listedIn = nullptr;  // the parent whose list holds this one
    mutable bool m_writing = false;  // its own write to the Transform is no outside change
};

}  // namespace engine
