#pragma once
// The friendly creature: letting it through gives lives back, killing it costs lives (the
// enemy manager's death rule).

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class MissStepEnemy : public BaseEnemy {
public:
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void CenterReached() override;
    void Die() override;

    calyx::AudioClipVariants m_kSFXLifeUp;
    // The friendly sign over its head, so the player holds fire.
    engine::Ref<engine::ParticleSystem> m_kVFXFriend;
};

}  // namespace duskmere
