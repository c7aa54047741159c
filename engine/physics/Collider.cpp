#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has already left the world; this covers a collider torn down
    // without its hooks.
    if (PhysicsWorld* world = m_world) world->Unregister(*this);
}

int Collider::Layer() const {
    const GameObject* go = GetGameObject();
    return go ? go->Layer() : 0;
}

Placement2D Collider::WorldPlacement() const {
    Placement2D p;
    const Transform* t = GetTransform();
    if (!t) return p;
    Vector3 pos = t->Position();
    Quaternion rot = t->Rotation();
    Vector3 scale = t->LossyScale();
    p.origin = pos.xy();
    p.z = pos.z;
    p.scale = {scale.x, scale.y};

    // The turn about z is read from where local x ends up in the xy plane; an object seen
    // edge-on along x falls back to local y, then to local z (rings stand on their side).
    Vector2 x = (rot * Vector3::Right()).xy();
    Vector2 y = (rot * Vector3::Up()).xy();
    constexpr float kFlat = 1e-4f;
    if (x.SqrMagnitude() > kFlat) {
        p.axisX = x.Normalized();
    } else if (y.SqrMagnitude() > kFlat) {
        Vector2 yn = y.Normalized();
        p.axisX = {yn.y, -yn.x};
    } else {
        Vector2 z = (rot * Vector3::Forward()).xy().Normalized();
        p.axisX = {z.y, -z.x};
    }
    Vector2 perp{-p.axisX.y, p.axisX.x};
    // A half turn about x or y mirrors the plane: keep local y on the side it shows.
    p.axisY = (y.SqrMagnitude() > kFlat && Vector2::Dot(y, perp) < 0) ? -perp : perp;
    return p;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!(maxDistance >= 0)) return false;
    const Vector3 dir = ray.direction.Normalized();
    if (std::fabs(dir.z) < 1e-6f) return false;  // parallel to every collider plane
    Placement2D placement = WorldPlacement();
    float t = (placement.z - ray.origin.z) / dir.z;
    if (!(t >= 0) || t > maxDistance) return false;
    Vector3 point = ray.origin + dir * t;
    point.z = placement.z;
    if (!Contains(placement, point.xy())) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = t;
    hit.point = point;
    return true;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetEngine()).Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = m_world) world->Unregister(*this);
}

}  // namespace engine
