#pragma once
// The colliders of one engine and the queries over them: an engine service, made the
// first time a collider is enabled, so every engine has its own and nothing is global.
// Colliders join on enable and leave on disable; queries read the list in that order.
//
// Queries allocate nothing but their result: the overloads that take an output vector
// reuse its capacity.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;

class PhysicsWorld {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Room for a level's colliders, so one enabled later (a bonus creature) does not grow the list.
    PhysicsWorld() { m_colliders.reserve(256); }

    // The engine's world, or null while no collider was ever enabled in it.
    static PhysicsWorld* Find(Engine& engine);
    // The engine's world, made on first use.
    static PhysicsWorld& Of(Engine& engine);

    // Every collider the ray crosses within maxDistance, nearest first; equal distances keep
    // the order the colliders were enabled in. out is cleared first.
    void RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, std::vector<RaycastHit>& out) const;
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kAllLayers) const;
    // The nearest of those, if any.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers) const;
    // Colliders whose shape holds the world point (x, y), whatever their plane; enable order.
    void OverlapPoint(Vector2 point, std::uint32_t layerMask, std::vector<Collider*>& out) const;
    std::vector<Collider*> OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers) const;
    // Colliders the world circle touches; enable order.
    void OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out) const;
    std::vector<Collider*> OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers) const;

    std::size_t ColliderCount() const { return m_colliders.size(); }
    const std::vector<Collider*>& Colliders() const { return m_colliders; }

private:
    friend class Collider;

    static bool InMask(const Collider& c, std::uint32_t layerMask);
    void Register(Collider& collider);
    void Unregister(Collider& collider);

    std::vector<Collider*> m_colliders;  // enable order
    std::uint64_t m_nextSerial = 1;
};

}  // namespace engine
