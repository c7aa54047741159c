#pragma once
// Walks the rings and wrecks every tower it passes within m_fDestroyDistance: it kneels,
// waits, destroys the tower if that placement still stands, waits and rises. Hits glance
// off while it kneels.

#include <optional>

#include "game/enemies/BossEnemy.h"
#include "game/enemies/ITowerField.h"

namespace duskmere {

class DestroyerBoss : public BossEnemy {
public:
    using BaseEnemy::Hit;
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Hit(float fDamage, bool bIgnoreBarrier) override;
    void Move() override;
    void PauseVFX() override;
    void ResumeVFX() override;
    void PauseAnimations(eGameplayPauses ePause) override;
    void ResumeAnimations(eGameplayPauses ePause) override;

    bool IsDestroying() const { return m_bIsDestroying; }
    // The towers, through the enemy manager (installed by the tower manager).
    ITowerField* TowerField() const;
    // Towers this boss has wrecked since it spawned.
    int TowersDestroyed() const { return m_iTowersDestroyed; }

    float m_fDestroyDistance = 0.5f;
    float m_fWaitBeforeDestroy = 0.5f;
    float m_fWaitAfterDestroy = 0.5f;
    calyx::SpriteAnimationDataPtr m_kAnimDown;
    calyx::SpriteAnimationDataPtr m_kAnimUp;
    calyx::AudioClipVariants m_kSFXTowerDestroy;
    engine::Ref<engine::ParticleSystem> m_kVFXCover;
    engine::Ref<engine::ParticleSystem> m_kVFXWalk;
    engine::Ref<engine::ParticleSystem> m_kVFXDown;
    engine::Ref<engine::ParticleSystem> m_kVFXUp;
    // Played where the wrecked tower stood.
    engine::Ref<engine::ParticleSystem> m_kVFXDestroy;

protected:
    void OnCreate() override;

private:
    engine::Routine WatchRoutine();
    engine::Routine DestructionRoutine(ITowerField::Placed kTower);

    bool m_bIsDestroying = false;
    int m_iTowersDestroyed = 0;
};

}  // namespace duskmere
