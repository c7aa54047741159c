#include "game/towers/IceTower.h"

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

void IceTower::ComputeTargetAttack() { AttackMostAdvancedAvoiding(&BaseEnemy::IsFrozen); }

}  // namespace duskmere
