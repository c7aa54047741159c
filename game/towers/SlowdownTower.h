#pragma once
// Aims at the most advanced enemy in range that is not slowed yet (a bubble tower), or at the most advanced
// of all when every one is; the rest is the shared tower.

#include "game/towers/BaseTower.h"

namespace duskmere {

class SlowdownTower : public BaseTower {
public:
    void ComputeTargetAttack() override;
};

}  // namespace duskmere
