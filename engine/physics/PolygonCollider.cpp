#include "engine/physics/PolygonCollider.h"

#include "engine/physics/Geometry2D.h"

namespace engine {

bool PolygonCollider::Contains(const Placement2D& placement, Vector2 point) const {
    Vector2 local;
    if (!placement.ToLocal(point, local)) return false;
    local -= Offset();
    return geometry2d::PolygonContains(
        m_points.size(), [&](std::size_t i) { return m_points[i]; }, local);
}

bool PolygonCollider::Overlaps(const Placement2D& placement, Vector2 center, float radius) const {
    // In world space, so a stretched outline still meets a round circle.
    if (placement.scale.x == 0 || placement.scale.y == 0) return false;
    return geometry2d::PolygonOverlapsCircle(
        m_points.size(), [&](std::size_t i) { return placement.ToWorld(m_points[i] + Offset()); }, center,
        radius);
}

}  // namespace engine
