#include "game/towers/SlowdownTower.h"

#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/towers/TowerTargeting.h"

namespace duskmere {

void SlowdownTower::ComputeTargetAttack() {
    if (!BeginShotTimer()) return;
    SetCurrentTarget(nullptr);
    if (EnemyManager()) {
        const auto akInRange = EnemyManager()->GetAllEnemyInRay(GetTransform()->Position(), ShootDistance());
        SetCurrentTarget(
            targeting::MostAdvancedPreferring(akInRange, [](const BaseEnemy& e) { return e.IsSlowdown(); }));
    }
    SetNoEnemiesInAreaLastFrame(!CurrentTarget());
    if (CurrentTarget()) Shoot();
    EndShotTimer(!NoEnemiesInAreaLastFrame());
}

}  // namespace duskmere
