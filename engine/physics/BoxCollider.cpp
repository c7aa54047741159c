#include "engine/physics/BoxCollider.h"

#include "engine/physics/Geometry2D.h"

namespace engine {

Vector2 BoxCollider::Corner(const Placement2D& placement, int i) const {
    Vector2 h = m_size * 0.5f;
    static constexpr float kSx[4] = {-1, 1, 1, -1};
    static constexpr float kSy[4] = {-1, -1, 1, 1};
    i &= 3;
    return placement.ToWorld(Offset() + Vector2{h.x * kSx[i], h.y * kSy[i]});
}

bool BoxCollider::Contains(const Placement2D& placement, Vector2 point) const {
    Vector2 local;
    if (!placement.ToLocal(point, local)) return false;
    Vector2 d = local - Offset();
    return std::fabs(d.x) <= m_size.x * 0.5f && std::fabs(d.y) <= m_size.y * 0.5f;
}

bool BoxCollider::Overlaps(const Placement2D& placement, Vector2 center, float radius) const {
    if (placement.scale.x == 0 || placement.scale.y == 0) return false;
    return geometry2d::PolygonOverlapsCircle(
        4, [&](std::size_t i) { return Corner(placement, static_cast<int>(i)); }, center, radius);
}

}  // namespace engine
