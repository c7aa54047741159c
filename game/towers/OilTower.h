#pragma once
// Drops oil on the most advanced walking enemy in range. Flying enemies never qualify, and
// the scan in spawn order ends at the first flying enemy or inhibitor boss after the first.

#include "game/towers/BaseTower.h"

namespace duskmere {

class OilTower : public BaseTower {
public:
    void ComputeTargetAttack() override;
};

}  // namespace duskmere
