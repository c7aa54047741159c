#pragma once
// Missiles never hurt it; when one comes near it stops and holds its umbrella up until
// no missile is close any more.

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class ParasolStep : public BaseEnemy {
public:
    using BaseEnemy::Hit;
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Hit(float fDamage, bool bIgnoreBarrier, eTowerType eTower) override;
    void Move() override;
    void PauseAnimations(eGameplayPauses ePause) override;
    void ResumeAnimations(eGameplayPauses ePause) override;

    bool IsUmbrella() const { return m_bIsUmbrella; }
    bool IsMissileProjectileArriving() const;

    float m_fCheckMissileArrivalDistance = 5;
    calyx::AudioClipVariants m_sndShieldSound;
    calyx::SpriteAnimationDataPtr m_kAnimUmbrellaOpen;
    calyx::SpriteAnimationDataPtr m_kAnimUmbrellaLoop;
    calyx::SpriteAnimationDataPtr m_kAnimUmbrellaClose;

private:
    engine::Routine WatchRoutine();
    engine::Routine UmbrellaRoutine();

    bool m_bIsUmbrella = false;
};

}  // namespace duskmere
