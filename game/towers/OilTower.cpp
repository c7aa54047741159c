#include "game/towers/OilTower.h"

#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/towers/TowerTargeting.h"

namespace duskmere {

void OilTower::ComputeTargetAttack() {
    if (!BeginShotTimer()) return;
    SetCurrentTarget(nullptr);
    bool bEngaged = false;
    if (EnemyManager()) {
        const auto akInRange = EnemyManager()->GetAllEnemyInRay(GetTransform()->Position(), ShootDistance());
        // A range holding only enemies the oil cannot take still keeps the tower engaged, so
        // it waits a full period instead of searching every frame.
        bEngaged = !akInRange.empty();
        SetCurrentTarget(targeting::OilScan(akInRange));
    }
    SetNoEnemiesInAreaLastFrame(!bEngaged);
    if (CurrentTarget()) Shoot();
    EndShotTimer(bEngaged);
}

}  // namespace duskmere
