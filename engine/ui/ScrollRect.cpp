#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = m_viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = Viewport();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* v = Viewport();
    RectTransform* c = Content();
    if (!v || !c) return {};
    auto corners = c->GetWorldCorners();
    v->SyncTransform();
    const Transform* vt = v->GetTransform();
    Vector2 lo = vt->InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (const Vector3& w : corners) {
        Vector2 p = vt->InverseTransformPoint(w).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect ScrollRect::ClipRect() const {
    RectTransform* v = Viewport();
    return v ? v->ScreenRect() : Rect{};
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!Content()) return {};
    Rect view = ViewBounds(), content = ContentBounds();
    float out[2];
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
        float viewMin = Axis(view.Min(), axis), contentMin = Axis(content.Min(), axis);
        // Content that fits the view has no scroll range: 0 at the start, 1 past it.
        if (hidden <= 1e-4f)
            out[axis] = viewMin > contentMin ? 1.0f : 0.0f;
        else
            out[axis] = (viewMin - contentMin) / hidden;
    }
    return {out[0], out[1]};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetAxis(0, v.x);
    SetAxis(1, v.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

void ScrollRect::SetAxis(int axis, float value) {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport) return;
    if (m_movementType == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
    Rect view = ViewBounds(), bounds = ContentBounds();
    float hidden = Axis(bounds.Size(), axis) - Axis(view.Size(), axis);
    float targetMin = Axis(view.Min(), axis) - value * hidden;
    float shift = targetMin - Axis(bounds.Min(), axis);
    if (std::fabs(shift) < 1e-6f) return;
    // The shift is in viewport units; the anchored position is in the content's parent's.
    Vector3 local = axis == 0 ? Vector3{shift, 0, 0} : Vector3{0, shift, 0};
    Vector3 world = viewport->GetTransform()->TransformVector(local);
    const Transform* parent = content->GetTransform()->Parent();
    Vector3 inParent = parent ? parent->InverseTransformVector(world) : world;
    content->SetAnchoredPosition(content->AnchoredPosition() + inParent.xy());
}

}  // namespace engine
