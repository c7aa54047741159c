#include "game/enemies/MissStepEnemy.h"

namespace duskmere {

void MissStepEnemy::CenterReached() {
    // Read before the arrival: a match it ends parks the creature.
    const engine::Vector3 vPos = GetTransform()->Position();
    BaseEnemy::CenterReached();
    PlaySFXAt(m_kSFXLifeUp, vPos);
}

}  // namespace duskmere
