#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

PhysicsWorld* PhysicsWorld::Find(Engine& engine) { return engine.Services().Find<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::Of(Engine& engine) { return engine.Services().Get<PhysicsWorld>(); }

bool PhysicsWorld::InMask(const Collider& c, std::uint32_t layerMask) {
    int layer = c.Layer();
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.m_world == this) return;
    if (PhysicsWorld* other = collider.m_world) other->Unregister(collider);
    collider.m_world = this;
    collider.m_serial = m_nextSerial++;
    m_colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.m_world != this) return;
    // Ordered erase keeps enable order, which breaks distance ties deterministically.
    auto it = std::find(m_colliders.begin(), m_colliders.end(), &collider);
    if (it != m_colliders.end()) m_colliders.erase(it);
    collider.m_world = nullptr;
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                              std::vector<RaycastHit>& out) const {
    out.clear();
    Ray unit(ray.origin, ray.direction);
    if (unit.direction.SqrMagnitude() == 0) return;
    RaycastHit hit;
    for (const Collider* c : m_colliders)
        if (InMask(*c, layerMask) && c->Raycast(unit, maxDistance, hit)) out.push_back(hit);
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->m_serial < b.collider->m_serial;
    });
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t layerMask) const {
    std::vector<RaycastHit> out;
    RaycastAll(Ray(origin, direction), maxDistance, layerMask, out);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask) const {
    Ray unit(origin, direction);
    if (unit.direction.SqrMagnitude() == 0) return std::nullopt;
    std::optional<RaycastHit> best;
    RaycastHit hit;
    // Enable order with a strict comparison: the earlier of equally near colliders wins.
    for (const Collider* c : m_colliders)
        if (InMask(*c, layerMask) && c->Raycast(unit, maxDistance, hit) && (!best || hit.distance < best->distance))
            best = hit;
    return best;
}

void PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask, std::vector<Collider*>& out) const {
    out.clear();
    for (Collider* c : m_colliders)
        if (InMask(*c, layerMask) && c->OverlapPoint(point)) out.push_back(c);
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
    std::vector<Collider*> out;
    OverlapPoint(point, layerMask, out);
    return out;
}

void PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask,
                                 std::vector<Collider*>& out) const {
    out.clear();
    for (Collider* c : m_colliders)
        if (InMask(*c, layerMask) && c->OverlapCircle(center, radius)) out.push_back(c);
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) const {
    std::vector<Collider*> out;
    OverlapCircle(center, radius, layerMask, out);
    return out;
}

}  // namespace engine
