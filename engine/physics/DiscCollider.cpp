#include "engine/physics/DiscCollider.h"

namespace engine {

bool DiscCollider::Contains(const Placement2D& placement, Vector2 point) const {
    float r = m_radius * placement.RadiusScale();
    return (point - placement.ToWorld(Offset())).SqrMagnitude() <= r * r;
}

bool DiscCollider::Overlaps(const Placement2D& placement, Vector2 center, float radius) const {
    float r = m_radius * placement.RadiusScale() + radius;
    return (center - placement.ToWorld(Offset())).SqrMagnitude() <= r * r;
}

}  // namespace engine
