#pragma once
// A closed outline of local points (convex or concave, either winding; the last point joins
// the first). Inside is decided by the even-odd rule. Fewer than three points hit nothing.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Collider {
public:
    PolygonCollider() = default;
    explicit PolygonCollider(std::vector<Vector2> points) : m_points(std::move(points)) {}

    const std::vector<Vector2>& Points() const { return m_points; }
    void SetPoints(std::vector<Vector2> points) { m_points = std::move(points); }

protected:
    bool Contains(const Placement2D& placement, Vector2 point) const override;
    bool Overlaps(const Placement2D& placement, Vector2 center, float radius) const override;

private:
    std::vector<Vector2> m_points;
};

}  // namespace engine
