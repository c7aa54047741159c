#include "engine/physics/AnnulusCollider.h"

namespace engine {

bool AnnulusCollider::Contains(const Placement2D& placement, Vector2 point) const {
    if (m_inner > m_outer) return false;
    float s = placement.RadiusScale();
    float inner = m_inner * s, outer = m_outer * s;
    float d2 = (point - placement.ToWorld(Offset())).SqrMagnitude();
    return d2 >= inner * inner && d2 <= outer * outer;
}

bool AnnulusCollider::Overlaps(const Placement2D& placement, Vector2 center, float radius) const {
    if (m_inner > m_outer) return false;
    float s = placement.RadiusScale();
    float d = (center - placement.ToWorld(Offset())).Magnitude();
    // Touches unless it lies wholly outside, or wholly inside the hole.
    return d - radius <= m_outer * s && d + radius >= m_inner * s;
}

}  // namespace engine
