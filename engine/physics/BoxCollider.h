#pragma once
// An axis-aligned rectangle in the object's local xy plane, centred on the offset; it turns
// and stretches with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector2 size) { SetSize(size); }

    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)}; }

    // Corner i (0..3, counter-clockwise from bottom left) in world x, y.
    Vector2 WorldCorner(int i) const { return Corner(WorldPlacement(), i); }

protected:
    bool Contains(const Placement2D& placement, Vector2 point) const override;
    bool Overlaps(const Placement2D& placement, Vector2 center, float radius) const override;

private:
    Vector2 Corner(const Placement2D& placement, int i) const;

    Vector2 m_size{1, 1};
};

}  // namespace engine
