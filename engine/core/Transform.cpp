#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
Vector3 DivScale(Vector3 v, Vector3 s) { return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)}; }
// Dividing by one gives the value back bit for bit, so the common unit scale skips the divisions.
Vector3 DivLocalScale(Vector3 v, Vector3 s) {
    if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f) return v;
    return DivScale(v, s);
}

// Bit-for-bit, so a value rewritten unchanged keeps the cache and a changed sign of zero does not.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Transform::Transform(GameObject& owner) : Object(owner.LivenessBlock()), m_gameObject(&owner) {}

void Transform::EnsureWorld() const {
    if (m_worldValid) return;
    if (m_parent) {
        m_parent->EnsureWorld();
        // The same arithmetic as walking the chain on every call, so cached values are exact.
        m_worldPosition = m_parent->TransformPoint(m_localPosition);
        if (!m_worldTurnValid) {
            m_worldRotation = (m_parent->m_worldRotation * m_localRotation).Normalized();
            m_worldScale = Vector3::Scale(m_parent->m_worldScale, m_localScale);
        }
    } else {
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_worldValid = true;
    m_worldTurnValid = true;
}

void Transform::InvalidateWorld() {
    // Counted even when already stale: a walk from above stops only at a stale transform, and
    // a count is read while everything above it is current, so every later change reaches it.
    ++m_turnSerial;
    m_worldTurnValid = false;
    if (!m_worldValid) return;
    m_worldValid = false;
    for (Transform* c : m_children) c->InvalidateWorld();
}

void Transform::InvalidateWorldPosition() {
    if (!m_worldValid) return;
    // The world rotation and scale do not depend on this object's own position.
    m_worldValid = false;
    for (Transform* c : m_children) c->InvalidateWorld();
}

void Transform::TouchLayout() {
    if (!m_layoutWatched) return;
    m_gameObject->m_engine->TouchLayout();
    if (m_layoutWatcher) m_layoutWatcher->OnLayoutInputChanged();
}

void Transform::TouchLayoutPlacement() {
    if (!m_layoutWatchedWhole) return;
    m_gameObject->m_engine->TouchLayout();
    if (m_layoutWatcher) m_layoutWatcher->OnLayoutInputChanged();
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(Vector3 local) {
    if (SameBits(local, m_localPosition)) return;
    m_localPosition = local;
    InvalidateWorldPosition();
    TouchLayout();
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(m_parent ? m_parent->Rotation().Inverse() * world : world);
}

void Transform::SetLocalRotation(Quaternion local) {
    const Quaternion q = local.Normalized();
    if (SameBits(q, m_localRotation)) return;
    m_localRotation = q;
    InvalidateWorld();
    TouchLayoutPlacement();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (SameBits(scale, m_localScale)) return;
    m_localScale = scale;
    InvalidateWorld();
    TouchLayoutPlacement();
}

const Quaternion& Transform::LocalRotationInverse() const {
    if (!SameBits(m_inverseOf, m_localRotation)) {
        m_inverseOf = m_localRotation;
        m_localInverse = m_localRotation.Inverse();
    }
    return m_localInverse;
}

Vector3 Transform::LossyScale() const {
    EnsureWorld();
    return m_worldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 v = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return DivLocalScale(LocalRotationInverse() * (v - m_localPosition), m_localScale);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector3 v = m_parent ? m_parent->InverseTransformVector(world) : world;
    return DivLocalScale(LocalRotationInverse() * v, m_localScale);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform - GetChild(). Index {} out of range for {} ({} children)", index,
                   m_gameObject->Name(), ChildCount());
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->m_children)
            if (c->m_gameObject->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = m_parent ? &m_parent->m_children : nullptr;
    if (siblings) {
        auto it = std::find(siblings->begin(), siblings->end(), this);
        return static_cast<int>(it - siblings->begin());
    }
    if (Scene* s = m_gameObject->GetScene()) {
        const auto& roots = s->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), m_gameObject);
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (m_parent)
        move(m_parent->m_children, this);
    else if (Scene* s = m_gameObject->GetScene())
        move(s->m_roots, m_gameObject);
}

void Transform::DetachFromParent() {
    if (m_parent) {
        auto& list = m_parent->m_children;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
        m_parent = nullptr;
        ++m_gameObject->m_engine->m_hierarchySerial;
        m_gameObject->RefreshActiveInHierarchy();
        InvalidateWorld();
        TouchLayout();
    } else if (Scene* s = m_gameObject->m_scene) {
        s->RemoveRoot(m_gameObject);
    }
}

void Transform::SetSceneOfSubtree(Scene* scene) {
    m_gameObject->m_scene = scene;
    for (Transform* c : m_children) c->SetSceneOfSubtree(scene);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == m_parent) return;
    GameObject& go = *m_gameObject;
    if (go.m_destroying) return;
    if (parent) {
        if (parent->IsChildOf(*this)) {
            Log::Error("Transform - SetParent(). Can't put {} under {}, which is inside it", go.Name(),
                       parent->m_gameObject->Name());
            return;
        }
        if (parent->m_gameObject->m_engine != go.m_engine || parent->m_gameObject->m_destroying) {
            Log::Error("Transform - SetParent(). {} can't take the parent {}", go.Name(),
                       parent->m_gameObject->Name());
            return;
        }
    }
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParent();
    if (parent) {
        m_parent = parent;
        ++go.m_engine->m_hierarchySerial;
        parent->m_children.push_back(this);
        go.RefreshActiveInHierarchy();
        // A child lives in its parent's scene.
        SetSceneOfSubtree(parent->m_gameObject->m_scene);
    } else if (go.m_scene) {
        go.m_scene->AddRoot(&go);
    }

    InvalidateWorld();
    TouchLayout();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        SetLocalScale(parent ? DivScale(worldScale, parent->LossyScale()) : worldScale);
    }
    go.m_engine->SyncObject(go);
}

}  // namespace engine
