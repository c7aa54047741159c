#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Canvas::Create(Engine& engine, std::string name, int sortOrder) {
    GameObject* go = engine.CreateGameObject(std::move(name));
    go->AddComponent<RectTransform>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

void Canvas::SetReferenceResolution(Vector2 r) {
    if (r.x <= 0 || r.y <= 0) {
        Log::Warning("Canvas - SetReferenceResolution(). Ignoring non-positive resolution {}x{}", r.x, r.y);
        return;
    }
    m_referenceResolution = r;
    m_scaleKnown = false;
    GetEngine().TouchRects();
    MarkLayoutChanged();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
    m_scaleKnown = false;
    GetEngine().TouchRects();
    MarkLayoutChanged();
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    // Blending in log space keeps the scale symmetric: doubling one side and halving the
    // other at match 0.5 gives 1.
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::ScaleFactor() const {
    const Screen& s = GetEngine().Screen();
    // Every rect under the canvas asks (two logarithms and a power each time): kept for the
    // screen size it was worked out for.
    const Vector2 screen{static_cast<float>(s.Width()), static_cast<float>(s.Height())};
    if (!m_scaleKnown || screen != m_scaleScreen) {
        m_scale = ScaleFor(screen, m_referenceResolution, m_match);
        m_scaleScreen = screen;
        m_scaleKnown = true;
    }
    return m_scale;
}

Vector2 Canvas::CanvasSize() const {
    const Screen& s = GetEngine().Screen();
    return Vector2{static_cast<float>(s.Width()), static_cast<float>(s.Height())} / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* top = nullptr;
    for (const Transform* t = object.GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject()->GetComponent<Canvas>()) top = c;
    return top;
}

RectTransform* Canvas::GetRectTransform() const {
    const GameObject* go = GetGameObject();
    if (!go) return nullptr;
    if (m_rectRevision != go->ComponentRevision()) {
        m_rect = go->GetComponent<RectTransform>();
        m_rectRevision = go->ComponentRevision();
    }
    return m_rect.Get();
}

Canvas* RootCanvasCache::Of(const GameObject& object) {
    const std::uint64_t serial = object.GetEngine().HierarchySerial();
    if (m_known && serial == m_serial && m_chain[0].transform == object.GetTransform() &&
        m_chain[0].componentRevision == object.ComponentRevision())
        return m_canvas.Get();
    if (!SameChain(object)) {
        m_canvas = Canvas::RootCanvasOf(object);
        Remember(object);
    }
    m_serial = serial;
    return m_canvas.Get();
}

bool RootCanvasCache::SameChain(const GameObject& object) const {
    if (!m_known || m_deep) return false;
    int i = 0;
    for (const Transform* t = object.GetTransform(); t; t = t->Parent(), ++i)
        if (i >= m_length || m_chain[static_cast<std::size_t>(i)].transform != t ||
            m_chain[static_cast<std::size_t>(i)].componentRevision != t->GetGameObject()->ComponentRevision())
            return false;
    return i == m_length;
}

void RootCanvasCache::Remember(const GameObject& object) {
    int i = 0;
    m_known = true;
    m_deep = false;
    for (const Transform* t = object.GetTransform(); t; t = t->Parent(), ++i) {
        if (i >= kMaxChain) {
            m_deep = true;  // only the serial vouches for it
            break;
        }
        m_chain[static_cast<std::size_t>(i)] = {t, t->GetGameObject()->ComponentRevision()};
    }
    m_length = i;
}

void Canvas::DriveRootTransform() const {
    const Screen& s = GetEngine().Screen();
    RectTransform* rt = GetRectTransform();
    Vector2 pivot = rt ? rt->Pivot() : Vector2{0.5f, 0.5f};
    Transform* t = GetTransform();
    float z = t->LocalPosition().z;
    t->SetLocalPosition({s.Width() * pivot.x, s.Height() * pivot.y, z});
    t->SetLocalRotation(Quaternion::Identity());
    float k = ScaleFactor();
    t->SetLocalScale({k, k, k});
}

void Canvas::UpdateLayout() const {
    if (RectTransform* rt = GetRectTransform())
        rt->SyncSubtree();
    else
        DriveRootTransform();
}

void Canvas::UpdateChangedLayout() const {
    if (RectTransform* rt = GetRectTransform())
        rt->SyncChanged();
    else
        DriveRootTransform();
}

void Canvas::MarkLayoutChanged() const {
    GetEngine().TouchLayout();
    if (RectTransform* rt = GetRectTransform()) rt->MarkLayoutChanged();
}

// A root canvas places its whole Transform (position, rotation and scale) at each layout pass.
void Canvas::OnAttach() { GetTransform()->WatchLayout(true); }

void Canvas::OnCreate() {
    if (!GetRectTransform())
        Log::Warning("Canvas - OnCreate(). No RectTransform on {}; its children are laid out from a zero rect",
                     GetGameObject()->Name());
}

void Canvas::OnEnable() {
    CanvasRegistry::Of(GetEngine()).Add(*this);
    // The UI step runs whenever a canvas exists.
    EventSystem::Of(GetEngine());
}

void Canvas::OnDisable() {
    if (CanvasRegistry* r = CanvasRegistry::Find(GetEngine())) r->Remove(*this);
}

}  // namespace engine
