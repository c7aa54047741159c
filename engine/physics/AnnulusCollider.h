#pragma once
// A ring between two circles; points in the hole are outside. The battleground rings use
// it so a tap on the inner ring is not also a tap on the outer one.

#include "engine/physics/Collider.h"

namespace engine {

class AnnulusCollider : public Collider {
public:
    AnnulusCollider() = default;
    AnnulusCollider(float innerRadius, float outerRadius) { SetRadii(innerRadius, outerRadius); }

    float InnerRadius() const { return m_inner; }
    float OuterRadius() const { return m_outer; }
    // Negative radii read as 0; an inner radius past the outer one leaves an empty shape.
    void SetRadii(float innerRadius, float outerRadius) {
        m_inner = std::max(innerRadius, 0.0f);
        m_outer = std::max(outerRadius, 0.0f);
    }
    void SetInnerRadius(float radius) { SetRadii(radius, m_outer); }
    void SetOuterRadius(float radius) { SetRadii(m_inner, radius); }

    Vector2 WorldCenter() const { return WorldPlacement().ToWorld(Offset()); }

protected:
    bool Contains(const Placement2D& placement, Vector2 point) const override;
    bool Overlaps(const Placement2D& placement, Vector2 center, float radius) const override;

private:
    float m_inner = 0.25f;
    float m_outer = 0.5f;
};

}  // namespace engine
