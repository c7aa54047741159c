#pragma once
// Flies straight from where its spawn path starts to Bodrin, over the rings: no paths, no
// ring while alive; the fallen body lands on the ring beneath it.

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class FlyingEnemy : public BaseEnemy {
public:
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Die() override;
    void Move() override;
    float ComputeCenterDistance() override;
    void ComputeDirection() override;
    bool IsFlying() const override { return true; }

private:
    engine::Vector3 FlightTarget() const;
};

}  // namespace duskmere
