#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Bit for bit: a value set again unchanged (also a zero of the same sign) moves nothing.
bool SameBits(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

Canvas* RootCanvasOn(const RectTransform& rt) {
    Canvas* c = rt.OwnCanvas();
    return (c && c->IsRootCanvas()) ? c : nullptr;
}

}  // namespace

void RectTransform::OnAttach() { GetTransform()->WatchLayout(false, this); }

void RectTransform::OnLayoutInputChanged() {
    if (!m_writing) MarkLayoutChanged();
}

void RectTransform::MarkLayoutChanged() const {
    GetEngine().TouchLayoutMarks();
    m_changed = true;
    // Each parent lists the child the mark came through; parents above one that was already
    // marked below are marked already.
    const RectTransform* c = this;
    for (const RectTransform* p = ParentRect(); p; c = p, p = p->ParentRect()) {
        if (c->m_listedIn != p) {
            p->m_changedChildren.emplace_back(const_cast<RectTransform*>(c));
            c->m_listedIn = p;
        }
        if (p->m_changedBelow) break;
        p->m_changedBelow = true;
    }
}

void RectTransform::OnCreate() { SyncSelf(); }

void RectTransform::SetAnchorMin(Vector2 v) {
    SyncSelf();
    const bool changed = !SameBits(m_anchorMin, v);
    m_anchorMin = v;
    Relayout(changed);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncSelf();
    const bool changed = !SameBits(m_anchorMax, v);
    m_anchorMax = v;
    Relayout(changed);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncSelf();
    const bool changed = !(SameBits(m_anchorMin, min) && SameBits(m_anchorMax, max));
    m_anchorMin = min;
    m_anchorMax = max;
    Relayout(changed);
}

void RectTransform::SetPivot(Vector2 v) {
    SyncSelf();
    const bool changed = !SameBits(m_pivot, v);
    m_pivot = v;
    Relayout(changed);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SyncSelf();
    const bool changed = !SameBits(m_sizeDelta, v);
    m_sizeDelta = v;
    Relayout(changed);
}

void RectTransform::SetShape(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta) {
    SyncSelf();
    const bool changed = !(SameBits(m_anchorMin, anchorMin) && SameBits(m_anchorMax, anchorMax) &&
                           SameBits(m_pivot, pivot) && SameBits(m_sizeDelta, sizeDelta));
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_pivot = pivot;
    m_sizeDelta = sizeDelta;
    Relayout(changed);
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncSelf();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (RootCanvasOn(*this)) {
        SyncSelf();
        const bool changed = !SameBits(m_anchoredPosition, v);
        m_anchoredPosition = v;
        if (changed) GetEngine().TouchLayout();
        Relayout(false);
        return;
    }
    // As SyncSelf (a Transform moved by someone else gives the old anchored position), then
    // placed once at the new one: the anchor reference is the same for both steps.
    Transform* t = GetTransform();
    const Vector3 local = t->LocalPosition();
    const Vector2 ref = AnchorReference();
    const Vector2 old = (!m_hasWritten || local.xy() != m_written) ? local.xy() - ref : m_anchoredPosition;
    m_anchoredPosition = v;
    // A move keeps the rect, and the children's places depend on nothing else of it: placing
    // this element now is all the next pass would do, so nothing is marked for it.
    if (!SameBits(old, v)) GetEngine().TouchLayout();
    Place(*t, local, ref + v);
}

void RectTransform::SetLocalRotationZ(float degrees) { GetTransform()->SetLocalEulerAngles({0, 0, degrees}); }

float RectTransform::LocalRotationZ() const { return GetTransform()->LocalEulerAngles().z; }

void RectTransform::SetLocalScale(Vector3 scale) { GetTransform()->SetLocalScale(scale); }

Vector3 RectTransform::LocalScale() const { return GetTransform()->LocalScale(); }

void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2{};
    Vector2 sd = m_sizeDelta;
    if (vertical)
        sd.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    else
        sd.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    SetSizeDelta(sd);
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform()->Parent();
    if (!parent) return nullptr;
    const GameObject* go = parent->GetGameObject();
    if (parent != m_parentRectOf || go->ComponentRevision() != m_parentRectRevision) {
        m_parentRect = go->GetComponent<RectTransform>();
        m_parentRectOf = parent;
        m_parentRectRevision = go->ComponentRevision();
    }
    return m_parentRect;
}

Canvas* RectTransform::OwnCanvas() const {
    const GameObject* go = GetGameObject();
    if (go->ComponentRevision() != m_ownCanvasRevision) {
        m_ownCanvas = go->GetComponent<Canvas>();
        m_ownCanvasRevision = go->ComponentRevision();
    }
    return m_ownCanvas;
}

Canvas* RectTransform::RootCanvas() const { return Canvas::RootCanvasOf(*GetGameObject()); }

Rect RectTransform::GetRect() const {
    // Every sync and query asks, each time up the whole chain: kept while no size input moved.
    const Engine& e = GetEngine();
    const RectKey key{e.RectSerial(), e.HierarchySerial(), e.Screen().Width(), e.Screen().Height()};
    if (m_rectKnown && key == m_rectKey) return m_rect;
    Vector2 size;
    if (Canvas* c = RootCanvasOn(*this)) {
        size = c->CanvasSize();
    } else {
        RectTransform* parent = ParentRect();
        Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2{};
        size = {parentSize.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                parentSize.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    }
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    m_rectKey = key;
    m_rectKnown = true;
    return m_rect;
}

Vector2 RectTransform::AnchorReference() const {
    // Every sync asks: kept while no size input moved (as GetRect).
    const Engine& e = GetEngine();
    const RectKey key{e.RectSerial(), e.HierarchySerial(), e.Screen().Width(), e.Screen().Height()};
    if (m_referenceKnown && key == m_referenceKey) return m_reference;
    Vector2 reference;
    if (RectTransform* parent = ParentRect()) {
        Rect pr = parent->GetRect();
        Vector2 lo = pr.PointAt(m_anchorMin);
        Vector2 hi = pr.PointAt(m_anchorMax);
        reference = Lerp2(lo, hi, m_pivot);
    }
    m_reference = reference;
    m_referenceKey = key;
    m_referenceKnown = true;
    return reference;
}

void RectTransform::SyncSelf() const {
    if (Canvas* c = RootCanvasOn(*this)) {
        m_writing = true;
        c->DriveRootTransform();
        m_writing = false;
        return;
    }
    Transform* t = GetTransform();
    Vector3 local = t->LocalPosition();
    Vector2 ref = AnchorReference();
    // Someone moved the Transform itself: that place is the new anchored position.
    if (!m_hasWritten || local.xy() != m_written) m_anchoredPosition = local.xy() - ref;
    Place(*t, local, ref + m_anchoredPosition);
}

void RectTransform::Place(Transform& t, Vector3 local, Vector2 placed) const {
    if (placed != local.xy()) {
        m_writing = true;
        t.SetLocalPosition({placed.x, placed.y, local.z});
        m_writing = false;
    }
    m_written = placed;
    m_hasWritten = true;
}

void RectTransform::Relayout(bool changed) {
    // The children's rects follow at the next layout pass.
    if (changed) {
        GetEngine().TouchRects();
        GetEngine().TouchLayout();
        MarkLayoutChanged();
    }
    // The anchored position stays; the Transform follows the new anchors, pivot or size.
    Transform* t = GetTransform();
    Vector3 local = t->LocalPosition();
    m_written = local.xy();
    m_hasWritten = true;
    SyncSelf();
}

void RectTransform::SyncTransform() const {
    RectTransform* chain[64];
    int n = 0;
    for (const RectTransform* rt = this; rt && n < 64; rt = rt->ParentRect()) chain[n++] = const_cast<RectTransform*>(rt);
    for (int i = n - 1; i >= 0; --i) chain[i]->SyncSelf();
}

void RectTransform::SyncSubtree() const {
    SyncSelf();
    m_changed = m_changedBelow = false;
    ForgetChangedChildren();
    const Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->SyncSubtree();
    }
}

void RectTransform::SyncChanged() const {
    // A changed element may have a new rect: its whole subtree follows. Elements that did not
    // change, under parents that did not, would be placed where they are.
    if (m_changed) {
        SyncSubtree();
        return;
    }
    if (!m_changedBelow) return;
    m_changedBelow = false;
    // Only the listed children (still here) can have anything to do. The pass writes no marks.
    for (const Ref<RectTransform>& r : m_changedChildren) {
        const RectTransform* rt = r.Get();
        if (!rt || rt->m_listedIn != this) continue;
        rt->m_listedIn = nullptr;
        if (rt->ParentRect() == this) rt->SyncChanged();
    }
    m_changedChildren.clear();
}

void RectTransform::ForgetChangedChildren() const {
    for (const Ref<RectTransform>& r : m_changedChildren)
        if (const RectTransform* rt = r.Get(); rt && rt->m_listedIn == this) rt->m_listedIn = nullptr;
    m_changedChildren.clear();
}

namespace {
struct Affine {
    Vector2 origin, ax, ay;
};
Affine AffineOf(const RectTransform& rt) {
    const Transform* t = rt.GetTransform();
    Vector3 o = t->TransformPoint({0, 0, 0});
    Vector3 x = t->TransformPoint({1, 0, 0});
    Vector3 y = t->TransformPoint({0, 1, 0});
    return {o.xy(), (x - o).xy(), (y - o).xy()};
}
}  // namespace

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncTransform();
    Rect r = GetRect();
    const Transform* t = GetTransform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.YMax(), 0}),
            t->TransformPoint({r.XMax(), r.YMax(), 0}), t->TransformPoint({r.XMax(), r.y, 0})};
}

Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (const Vector3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::CanvasRect() const {
    Rect r = ScreenRect();
    Canvas* c = RootCanvas();
    float s = c ? c->ScaleFactor() : 1.0f;
    if (s <= 0) s = 1.0f;
    return {r.x / s, r.y / s, r.width / s, r.height / s};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    SyncTransform();
    Affine a = AffineOf(*this);
    float det = a.ax.x * a.ay.y - a.ax.y * a.ay.x;
    if (std::fabs(det) < 1e-12f) return false;
    Vector2 d = screen - a.origin;
    local = {(d.x * a.ay.y - d.y * a.ay.x) / det, (a.ax.x * d.y - a.ax.y * d.x) / det};
    return true;
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
    SyncTransform();
    Affine a = AffineOf(*this);
    return a.origin + a.ax * local.x + a.ay * local.y;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && GetRect().Contains(local);
}

}  // namespace engine
