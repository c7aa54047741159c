#include "game/enemies/MissStepEnemy.h"

#include "engine/particles/ParticleSystem.h"
#include "game/enemies/EnemyLinks.h"

namespace duskmere {

void MissStepEnemy::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    EnemyLinks::PlayLooping(m_kVFXFriend.Get());
}

void MissStepEnemy::Die() {
    if (engine::ParticleSystem* p = m_kVFXFriend.Get()) EnemyLinks::StopAndDisableAtDeath(*p, 2.0f);
    BaseEnemy::Die();
}

void MissStepEnemy::CenterReached() {
    // Read before the arrival: a match it ends parks the creature.
    const engine::Vector3 vPos = GetTransform()->Position();
    if (engine::ParticleSystem* p = m_kVFXFriend.Get()) EnemyLinks::StopAndDisableAtDeath(*p, 2.0f);
    BaseEnemy::CenterReached();
    PlaySFXAt(m_kSFXLifeUp, vPos);
}

}  // namespace duskmere
