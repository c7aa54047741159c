#pragma once
// Lightning charges it: a zapper hit makes it invulnerable to every source for
// m_fInvincibleTime seconds, renewed by each further zapper hit.

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class Dynamo : public BaseEnemy {
public:
    using BaseEnemy::Hit;
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Hit(float fDamage, bool bIgnoreBarrier, eTowerType eTower) override;
    void Hit(float fDamage, bool bIgnoreBarrier) override;
    void ResumeAnimations(eGameplayPauses ePause) override;

    float InvincibilityDuration() const { return m_fInvincibilityDuration; }
    bool IsInvincible() const { return m_fInvincibilityDuration > 0; }

    float m_fInvincibleTime = 3;
    calyx::AudioClipVariants m_sndShieldSound;
    calyx::SpriteAnimationDataPtr m_kAnimInvincible;
    // The charge around it, shown while invulnerable.
    engine::Ref<engine::GameObject> m_oInvincibilityFX;

private:
    engine::Routine InvincibilityRoutine();

    float m_fInvincibilityDuration = 0;
};

}  // namespace duskmere
