#pragma once
// Aims at the most advanced enemy in range that is not frozen yet, or at the most advanced
// of all when every one is; the rest is the shared tower.

#include "game/towers/BaseTower.h"

namespace duskmere {

class IceTower : public BaseTower {
public:
    void ComputeTargetAttack() override;
};

}  // namespace duskmere
