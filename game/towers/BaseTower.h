#pragma once
// Behaviour shared by every tower kind: placement on a ring slot, the per-frame targeting and
// shot timer, the projectile pool, upgrade levels, inhibition and pause. The kinds override
// ComputeTargetAttack / Shoot; the shot timer step is shared through TickShotTimer.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "framework/calyx/pools/Pool.h"
#include "game/core/KeepUpright.h"
#include "game/core/TowerData.h"
#include "game/core/TowerType.h"
#include "game/core/eGameplayPauses.h"

namespace engine {
class SpriteRenderer;
}
namespace calyx {
class SpriteAnimation;
}

namespace duskmere {

class BaseEnemy;
class Circle;
class EnemyManager;
class IGameplayManager;
class Projectile;
class Slot;
class TowerManager;

class BaseTower : public engine::Component {
public:
    // ---- virtual operations ----
    // Once per pooled tower, by the tower manager after its pool is made.
    virtual void Init(IGameplayManager* kGameplayManager);
    virtual void Activate(duskmere::Slot* kSlot);
    // A kind overriding one of the two adds "using BaseTower::Deactivate;".
    virtual void Deactivate() { Deactivate(true); }
    virtual void Deactivate(bool bStopProjectile);
    virtual void Pause(eGameplayPauses ePause);
    virtual void Resume(eGameplayPauses ePause);
    // One level up; the store checks the bound first.
    virtual void Upgrade();
    // The per-frame attack step (base: nearest enemy, one shot per period).
    virtual void ComputeTargetAttack();
    virtual void Shoot();
    virtual void OnProjectileStop(Projectile* kProjectile);

    // Switches the tower off for fTime seconds of unpaused scaled time; ignored while inhibited.
    void Inhibit(float fTime);
    void UpdateTextures();

    // ---- state ----
    duskmere::Circle* Circle() const { return m_kCircle.Get(); }
    duskmere::Slot* Slot() const { return m_kSlot.Get(); }
    // Inline with LevelData: every tower reads them every frame.
    const duskmere::TowerData& TowerData() const { return m_kTowerData ? *m_kTowerData : KindData(); }
    int CurrentUpgrade() const { return m_iCurrentUpgrade; }
    const std::vector<Projectile*>& ActiveProjectiles() const { return m_akActiveProjectiles; }
    float InhibitionTime() const { return m_fInhibitionTime; }
    bool IsInhibited() const { return m_fInhibitionTime > 0; }
    // Which placement of this pooled tower stands: the tower manager numbers every placement.
    std::uint64_t Placement() const { return m_uPlacement; }
    void SetPlacement(std::uint64_t u) { m_uPlacement = u; }
    IGameplayManager* GameplayManager() const { return m_kGameplayManager.Get(); }
    duskmere::TowerManager* TowerManager() const { return m_kTowerManager.Get(); }
    duskmere::EnemyManager* EnemyManager() const { return m_kEnemyManager.Get(); }
    // Null for kinds without a projectile template.
    calyx::Pool<Projectile>* ProjectilesPool() const { return m_pProjectilesPool.get(); }
    eTowerType TowerType() const { return m_eTowerType; }
    BaseEnemy* CurrentTarget() const { return m_oCurrentTarget.Get(); }
    float TimeSinceLastShoot() const { return m_fTimeSinceLastShoot; }
    bool NoEnemiesInAreaLastFrame() const { return m_bNoEnemiesInAreaLastFrame; }
    // Projectiles made beyond the authored pool because every one was in flight.
    int ExtraProjectiles() const { return m_iExtraProjectiles; }

    // ---- level values (TowerData.Levels[CurrentUpgrade]) ----
    const TowerLevelData& LevelData() const {
        const auto& akLevels = TowerData().Levels();
        if (akLevels.empty()) return EmptyLevel();
        const int i = std::clamp(m_iCurrentUpgrade, 0, static_cast<int>(akLevels.size()) - 1);
        return akLevels[static_cast<std::size_t>(i)];
    }
    float ShootDistance() const { return LevelData().ShootDistance(); }
    float Damage() const { return LevelData().Damage(); }
    float EoTDuration() const { return LevelData().EoTDuration(); }
    float AoERadius() const { return LevelData().AoERadius(); }
    float SlowDownFactor() const { return LevelData().SlowDownFactor(); }
    float FlyingDamageMultiplier() const { return LevelData().FlyingDmgMultiplier(); }
    int MaxChainLength() const { return LevelData().MaxChainLength(); }
    float ChainAttackDistance() const { return LevelData().ChainAttackDistance(); }
    float LaserBeamWidth() const { return LevelData().LaserBeamWidth(); }
    float ShootFrequency() const { return TowerData().ShootFrequency(); }
    float ProjectileSpeed() const { return TowerData().ProjectileSpeed(); }

    // ---- authored on the template (before the tower is created) ----
    eTowerType m_eTowerType = eTowerType::INVALID;
    engine::Ref<engine::SpriteRenderer> m_rCrackImage;
    engine::Ref<engine::SpriteRenderer> m_rCrackImageRear;
    engine::Ref<engine::SpriteRenderer> m_rInhibitDome;
    // Inactive object on the template; none means no projectile pool.
    engine::Ref<Projectile> m_kPorjectileMold;
    int m_iProjectilePoolSize = 10;
    engine::Ref<calyx::SpriteAnimation> m_kAnimator;
    std::vector<calyx::SpriteAnimationDataPtr> m_akAnimationShot;
    calyx::AudioClipVariants ma_sndTowerShot;
    engine::AudioClipPtr m_sndTowerBuild;
    engine::AudioClipPtr m_sndTowerDestroy;
    engine::AudioClipPtr m_sndTowerUpgrade;
    engine::AudioClipPtr m_sndTowerUpgradeSignal;

protected:
    void OnCreate() override;
    void OnEnable() override {}
    void OnDisable() override {}
    void OnFrame() override;
    void OnDestroy() override;

    // The shared timer rule around one search-and-shoot: advances the timer, returns false
    // while waiting for the next shot; otherwise the caller searches and shoots and then
    // calls EndShotTimer with whether the search found an enemy (with the period Begin took).
    bool BeginShotTimer();
    void EndShotTimer(bool bFoundEnemy);
    void SetCurrentTarget(BaseEnemy* kEnemy);
    void SetNoEnemiesInAreaLastFrame(bool b) { m_bNoEnemiesInAreaLastFrame = b; }
    // The search and shot of the kinds that fire at the most advanced enemy in range, passing
    // over those fnAvoid names while any other is in range (ice: the frozen; bubble: the slowed).
    void AttackMostAdvancedAvoiding(bool (BaseEnemy::*fnAvoid)() const);
    // A free projectile, growing the pool by one when every one is in flight; null without a pool.
    Projectile* TakeProjectile();
    // Plays the level's shot animation and a shot sound.
    void PlayShotFeedback();
    bool MatchPaused() const;
    float DeltaTime() const { return GetEngine().Time().DeltaTime(); }
    void PlaySoundAt(const engine::AudioClipPtr& sndClip);
    // The ring's slot manager arrays, through the slot.
    void ShowRestingFrame();

private:
    const duskmere::TowerData& KindData() const;
    static const TowerLevelData& EmptyLevel();
    engine::Routine InhibitionCountdown();
    void MakeProjectilePool();
    void InitProjectile(Projectile* kProjectile);

    engine::Ref<duskmere::Circle> m_kCircle;
    engine::Ref<duskmere::Slot> m_kSlot;
    const duskmere::TowerData* m_kTowerData = nullptr;
    int m_iCurrentUpgrade = 0;
    std::vector<Projectile*> m_akActiveProjectiles;
    float m_fInhibitionTime = 0;
    std::uint64_t m_uPlacement = 0;
    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<duskmere::TowerManager> m_kTowerManager;
    engine::Ref<duskmere::EnemyManager> m_kEnemyManager;
    std::unique_ptr<calyx::Pool<Projectile>> m_pProjectilesPool;
    engine::Ref<BaseEnemy> m_oCurrentTarget;
    float m_fTimeSinceLastShoot = 0;
    float m_fShotPeriod = std::numeric_limits<float>::infinity();
    bool m_bNoEnemiesInAreaLastFrame = true;
    engine::Quaternion m_qBaseRotation;
    WorldRotationKeeper m_kUpright;
    int m_iExtraProjectiles = 0;
    // Grown past the authored pool (first free of the pool, then of these).
    std::vector<engine::Ref<Projectile>> m_akExtraProjectiles;
    engine::RoutineHandle m_hInhibition;
};

}  // namespace duskmere
