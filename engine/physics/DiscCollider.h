#pragma once
// A filled circle. Under non-uniform scale it stays round, with the larger scale.

#include "engine/physics/Collider.h"

namespace engine {

class DiscCollider : public Collider {
public:
    DiscCollider() = default;
    explicit DiscCollider(float radius) { SetRadius(radius); }

    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = std::max(radius, 0.0f); }

    Vector2 WorldCenter() const { return WorldPlacement().ToWorld(Offset()); }
    float WorldRadius() const { return m_radius * WorldPlacement().RadiusScale(); }

protected:
    bool Contains(const Placement2D& placement, Vector2 point) const override;
    bool Overlaps(const Placement2D& placement, Vector2 center, float radius) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace engine
