#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    RaycastAll(engine, Ray(origin, direction), maxDistance, layerMask, out);
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(Engine& engine, const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    RaycastAll(engine, ray, maxDistance, layerMask, out);
    return out;
}

void Physics::RaycastAll(Engine& engine, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                         std::vector<RaycastHit>& out) {
    out.clear();
    if (const PhysicsWorld* world = PhysicsWorld::Find(engine)) world->RaycastAll(ray, maxDistance, layerMask, out);
}

std::optional<RaycastHit> Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance,
                                           std::uint32_t layerMask) {
    const PhysicsWorld* world = PhysicsWorld::Find(engine);
    return world ? world->Raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

std::optional<RaycastHit> Physics::Raycast(Engine& engine, const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
    return Raycast(engine, ray.origin, ray.direction, maxDistance, layerMask);
}

void Physics::OverlapPoint(Engine& engine, Vector2 point, std::uint32_t layerMask, std::vector<Collider*>& out) {
    out.clear();
    if (const PhysicsWorld* world = PhysicsWorld::Find(engine)) world->OverlapPoint(point, layerMask, out);
}

std::vector<Collider*> Physics::OverlapPoint(Engine& engine, Vector2 point, std::uint32_t layerMask) {
    const PhysicsWorld* world = PhysicsWorld::Find(engine);
    return world ? world->OverlapPoint(point, layerMask) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapCircle(Engine& engine, Vector2 center, float radius,
                                              std::uint32_t layerMask) {
    const PhysicsWorld* world = PhysicsWorld::Find(engine);
    return world ? world->OverlapCircle(center, radius, layerMask) : std::vector<Collider*>{};
}

}  // namespace engine
