#pragma once
// Placement of a game object: local position, rotation and scale relative to its parent.
// World values are composed down the chain (translate * rotate * scale) and kept until a
// local value of this transform or of an ancestor changes, or it is re-parented.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Scene;

enum class Space { Self, World };

// Told when a watched transform's layout input changes (see Transform::WatchLayout).
class ILayoutWatcher {
public:
    virtual void OnLayoutInputChanged() = 0;

protected:
    ~ILayoutWatcher() = default;
};

class Transform : public Object {
public:
    Vector3 Position() const {
        if (!m_worldValid) EnsureWorld();
        return m_worldPosition;
    }
    void SetPosition(Vector3 world);
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 local);

    Quaternion Rotation() const {
        if (!m_worldValid) EnsureWorld();
        return m_worldRotation;
    }
    void SetRotation(Quaternion world);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion local);

    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 world) { SetRotation(Quaternion::Euler(world)); }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 local) { SetLocalRotation(Quaternion::Euler(local)); }

    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);
    // World scale as the product of the scales up the chain (ignores skew from rotation).
    Vector3 LossyScale() const;

    Transform* Parent() const { return m_parent; }
    // keepWorld: keep the world placement (local values are recomputed); otherwise keep the
    // local values. Refuses (logs) a parent inside this object's own subtree.
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    // Room for n children in all, so objects joining it later (enemies stepping onto a ring)
    // do not grow the list mid-match.
    void ReserveChildren(std::size_t n) { m_children.reserve(n); }
    Transform* GetChild(int index) const;
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Direct child by name; "a/b" walks down.
    Transform* Find(std::string_view path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void Translate(Vector3 offset, Space space = Space::Self);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    // Direction with scale, no translation.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    GameObject* GetGameObject() const { return m_gameObject; }

    // Grows whenever this transform's world rotation may have changed: its own rotation or
    // scale, an ancestor's, or its parent. Read while the parent's world values are current
    // (after Rotation() or SetRotation(), say), an unchanged count later means an unchanged
    // world rotation, without reading the chain.
    std::uint64_t TurnSerial() const { return m_turnSerial; }

    // Laid out by the UI: from now on a change of the local position or of the parent (and
    // with wholePlacement also of the rotation and scale) bumps the engine's layout serial,
    // so a layout pass with nothing moved can be skipped, and tells the watcher, if any.
    void WatchLayout(bool wholePlacement = false, ILayoutWatcher* watcher = nullptr) {
        m_layoutWatched = true;
        m_layoutWatchedWhole = m_layoutWatchedWhole || wholePlacement;
        if (watcher) m_layoutWatcher = watcher;
    }
    // Forgets the watcher (it is going away); the serial is still bumped.
    void UnwatchLayout(const ILayoutWatcher* watcher) {
        if (m_layoutWatcher == watcher) m_layoutWatcher = nullptr;
    }

private:
    friend class GameObject;
    friend class Engine;
    explicit Transform(GameObject& owner);

    void DetachFromParent();
    void SetSceneOfSubtree(Scene* scene);
    // Marks this subtree's world values stale. A valid transform always has a valid parent,
    // so the walk stops at the first stale one.
    void InvalidateWorld();
    // Only the local position changed: the kept world rotation and scale stay.
    void InvalidateWorldPosition();
    void EnsureWorld() const;
    // The local rotation's inverse, kept for the rotation it was made from (points are taken
    // into local space up the whole chain on every SetPosition).
    const Quaternion& LocalRotationInverse() const;
    void TouchLayout();
    void TouchLayoutPlacement();

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    mutable Vector3 m_worldPosition;
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_worldScale = Vector3::One();
    mutable bool m_worldValid = false;
    // The world rotation and scale are current (may hold while the position is stale).
    mutable bool m_worldTurnValid = false;
    std::uint64_t m_turnSerial = 0;
    mutable Quaternion m_inverseOf;
    mutable Quaternion m_localInverse = Quaternion{}.Inverse();
    bool m_layoutWatched = false;
    bool m_layoutWatchedWhole = false;
    ILayoutWatcher* m_layoutWatcher = nullptr;
};

}  // namespace engine
