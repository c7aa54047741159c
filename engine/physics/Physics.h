#pragma once
// Queries against the colliders of one engine, for callers that hold the engine rather than
// its world. An engine without colliders answers every query with nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Engine;

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = PhysicsWorld::kAllLayers;
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    static std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    static std::vector<RaycastHit> RaycastAll(Engine& engine, Vector3 origin, Vector3 direction,
                                              float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit> RaycastAll(Engine& engine, const Ray& ray, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers);
    static void RaycastAll(Engine& engine, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                           std::vector<RaycastHit>& out);
    static std::optional<RaycastHit> Raycast(Engine& engine, Vector3 origin, Vector3 direction,
                                             float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers);
    static std::optional<RaycastHit> Raycast(Engine& engine, const Ray& ray, float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapPoint(Engine& engine, Vector2 point, std::uint32_t layerMask = kAllLayers);
    // The same into a caller's buffer (cleared first), for queries made every frame.
    static void OverlapPoint(Engine& engine, Vector2 point, std::uint32_t layerMask, std::vector<Collider*>& out);
    static std::vector<Collider*> OverlapCircle(Engine& engine, Vector2 center, float radius,
                                                std::uint32_t layerMask = kAllLayers);
};

}  // namespace engine
