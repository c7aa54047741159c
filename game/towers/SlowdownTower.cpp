#include "game/towers/SlowdownTower.h"

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

void SlowdownTower::ComputeTargetAttack() { AttackMostAdvancedAvoiding(&BaseEnemy::IsSlowdown); }

}  // namespace duskmere
