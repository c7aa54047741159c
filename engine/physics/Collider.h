#pragma once
// Base of the 2D shapes that ray casts and overlap queries test against. A shape lies in
// the world plane z = its object's world z; the object's world position, its turn about z
// and its scale place it there (any tilt out of that plane is ignored, so a ring rotated
// about the camera axis through an arbitrary Euler triple still lies flat). The object's
// layer decides which queries see it. Only enabled colliders on objects active in the
// hierarchy take part: they join their engine's PhysicsWorld on enable and leave it on
// disable.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

// Where a collider's local xy plane sits in the world, flattened to the xy plane.
struct Placement2D {
    Vector2 origin;             // world x, y of the object
    Vector2 axisX{1, 0};        // unit world direction of local x
    Vector2 axisY{0, 1};        // unit world direction of local y (perpendicular to axisX; mirrored objects flip it)
    Vector2 scale{1, 1};        // world scale along local x and y
    float z = 0;                // the plane

    Vector2 ToWorld(Vector2 local) const {
        return origin + axisX * (local.x * scale.x) + axisY * (local.y * scale.y);
    }
    // False when the scale flattens the shape to nothing.
    bool ToLocal(Vector2 world, Vector2& local) const {
        if (scale.x == 0 || scale.y == 0) return false;
        Vector2 d = world - origin;
        local = {Vector2::Dot(d, axisX) / scale.x, Vector2::Dot(d, axisY) / scale.y};
        return true;
    }
    // Radius scale for round shapes: they stay round, taking the larger of the two scales.
    float RadiusScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

class Collider : public Component {
public:
    ~Collider() override;

    // Shift of the shape in the object's local xy plane (scaled and turned with it).
    Vector2 Offset() const { return m_offset; }
    void SetOffset(Vector2 offset) { m_offset = offset; }

    int Layer() const;
    Placement2D WorldPlacement() const;

    // Whether the world point (x, y) lies inside the shape, whatever its plane.
    bool OverlapPoint(Vector2 point) const { return Contains(WorldPlacement(), point); }
    // Whether a world circle touches the shape.
    bool OverlapCircle(Vector2 center, float radius) const {
        return radius >= 0 && Overlaps(WorldPlacement(), center, radius);
    }
    // Where the ray crosses the shape's plane inside the shape, within maxDistance.
    // A ray parallel to the plane misses.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // True while this collider is registered with its engine's world (enabled and active).
    bool IsRegistered() const { return m_world != nullptr; }

protected:
    Collider() = default;

    virtual bool Contains(const Placement2D& placement, Vector2 point) const = 0;
    virtual bool Overlaps(const Placement2D& placement, Vector2 center, float radius) const = 0;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    Vector2 m_offset;
    PhysicsWorld* m_world = nullptr;  // the engine's service outlives every collider
    std::uint64_t m_serial = 0;  // registration order, breaks distance ties
};

}  // namespace engine
