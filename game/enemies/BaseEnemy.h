#pragma once
// Behaviour shared by every enemy: walks its spawn path, then one waypoint list per ring from
// the outside inwards, and reaches the centre; takes hits through its armour, carries the
// status effects (slowdown, shield, speed-up, freeze) and dies paying its coins once.
// Instances are pooled per kind by the enemy manager; special kinds and bosses override the
// virtual operations.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "framework/calyx/fx/Haptic.h"
#include "game/core/EnemyType.h"
#include "game/core/PowerUpType.h"
#include "game/core/TowerType.h"
#include "game/core/eGameplayPauses.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace calyx {
class SpriteAnimation;
}

namespace duskmere {

class Circle;
class CirclesManager;
class EnemyData;
class EnemyManager;
class IGameplayManager;

// Waypoints of one walk, owned by the rings and spawn points of the level scene.
using WaypointPath = std::vector<engine::Ref<engine::Transform>>;

class BaseEnemy : public engine::Component {
public:
    using Callback = std::function<void(BaseEnemy*)>;
    // Shared by every instance of a pool, so handing them out does not copy the functions.
    using SharedCallback = std::shared_ptr<const Callback>;

    BaseEnemy();

    // ---- virtual operations ----
    // Once per instance, from the pool's creation callback.
    virtual void Init(IGameplayManager* kGameplayManager, SharedCallback kDeathCallback, SharedCallback kRemoveCallback);
    virtual void Pause(eGameplayPauses ePause);
    virtual void Resume(eGameplayPauses ePause);
    // Puts a pooled instance on waypoint iPathPosition of the path; kCircle is the path's
    // ring, or null for a spawn point's path.
    virtual void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition);
    virtual void Hit(float fDamage, bool bIgnoreBarrier, eTowerType eTower);
    virtual void Hit(float fDamage, bool bIgnoreBarrier, ePowerUpType ePowerUp);
    virtual void Hit(float fDamage, bool bIgnoreBarrier);
    virtual void CenterReached();
    virtual void Die();
    virtual void RemoveEnemy();
    virtual void Move();
    virtual float ComputeCenterDistance();
    virtual void FindNewPath();
    virtual void ComputeDirection();
    virtual void OnSlowDownTick();
    virtual void OnFreezeTick();
    virtual void PauseVFX();
    virtual void ResumeVFX();
    virtual void PauseAnimations(eGameplayPauses ePause);
    virtual void ResumeAnimations(eGameplayPauses ePause);
    virtual bool IsFlying() const { return false; }
    virtual bool IsLeader() const { return false; }
    virtual bool IsBoss() const { return false; }
    // Kinds this enemy can bring onto the battleground itself (a generator's kinds); their
    // pools are built with the level's.
    virtual std::vector<eEnemyType> EnemiesUsed() const { return {}; }

    // ---- status effects ----
    void ApplySlowdown(float fDuration, float fDamage, float fFactor);
    // The slowdown replacement rule alone; starts nothing.
    void SetSlowDownData(float fDuration, float fDamage, float fFactor);
    void ResetSlowDown();
    void ApplyShield(float fDuration, float fFactor);
    void ResetShield();
    void ApplySpeedUp(float fDuration, float fFactor);
    void ResetSpeedUp();
    void ApplyFreeze(float fDuration);
    void ResetFreeze();
    void ComputePathTargetError();

    // Waits fDuration seconds of unpaused game time, then calls kEndCallback (may be empty).
    engine::Routine GenericWaitRoutine(float fDuration, std::function<void()> kEndCallback);
    // While kCondition holds: ticks once per unpaused frame; waits through pauses; then ends.
    engine::Routine GenericWaitRoutine(std::function<bool()> kCondition, std::function<void()> kTickCallback,
                                       std::function<void()> kEndCallback);
    bool GenericWaitCondition(float fTimeLeft) const;

    // ---- run-time state ----
    engine::Vector3 Direction() const { return m_vDirection; }
    void SetDirection(engine::Vector3 v) { m_vDirection = v; }
    Circle* CurrentCircle() const { return m_kCurrentCircle.Get(); }
    void SetCurrentCircle(Circle* kCircle);
    float DistanceToCenter() const { return m_fDistanceToCenter; }
    void SetDistanceToCenter(float f) { m_fDistanceToCenter = f; }
    float Speed() const { return m_fSpeed; }
    void SetSpeed(float f) { m_fSpeed = f; }
    float Life() const { return m_fLife; }
    void SetLife(float f) { m_fLife = f; }
    float MaxLife() const { return m_fMaxLife; }
    void SetMaxLife(float f) { m_fMaxLife = f; }
    bool IsDead() const { return m_bIsDead; }
    void SetIsDead(bool b) { m_bIsDead = b; }
    IGameplayManager* GameplayManager() const { return m_kGameplayManager.Get(); }
    duskmere::CirclesManager* CirclesManager() const { return m_kCirclesManager.Get(); }
    duskmere::EnemyManager* EnemyManager() const { return m_kEnemyManager.Get(); }
    // The kind's record; an empty record before the enemy is created.
    const duskmere::EnemyData& EnemyData() const;
    const WaypointPath& Path() const { return m_atPath; }
    bool HasPath() const { return m_bHasPath; }
    void SetPath(const WaypointPath& atPath);
    void ClearPath();
    engine::Vector3 PathTargetError() const { return m_vPathTargetError; }
    void SetPathTargetError(engine::Vector3 v) { m_vPathTargetError = v; }
    int TargetPathID() const { return m_iTargetPathID; }
    void SetTargetPathID(int i) { m_iTargetPathID = i; }

    // ---- derived ----
    bool IsFrozen() const { return m_fFreezeDuration > 0; }
    bool IsSlowdown() const { return m_fSlowdownDuration > 0; }
    bool HasResistanceBuff() const { return m_fShieldDuration > 0; }
    float Barrier() const;
    const calyx::AudioClipVariants& Battlecry() const { return m_kSFXBattlecry; }
    calyx::AudioClipVariants& Battlecry() { return m_kSFXBattlecry; }
    eEnemyType EnemyType() const { return m_eEnemyType; }
    engine::Transform* HitTarget() const;

    // Status values, read by towers, the interface and tests.
    float SlowdownDuration() const { return m_fSlowdownDuration; }
    float SlowdownFactor() const { return m_fSlowdownFactor; }
    float SlowdownDamage() const { return m_fSlowdownDamage; }
    float ShieldDuration() const { return m_fShieldDuration; }
    float ShieldFactor() const { return m_fShieldFactor; }
    float SpeedUpDuration() const { return m_fSpeedUpDuration; }
    float SpeedUpFactor() const { return m_fSpeedUpFactor; }
    float FreezeDuration() const { return m_fFreezeDuration; }
    // Fill of the life bar, Life / MaxLife as last shown.
    float LifeBarFill() const { return m_fLifeFill; }
    // The animation currently shown (idle, walk or death) and whether the player is paused.
    const calyx::SpriteAnimationData* CurrentAnimation() const { return m_kCurrentAnim; }
    bool IsAnimationPaused() const { return m_bAnimPaused; }
    // Coins shown by the pop-up at the last death; 0 while hidden.
    int FeedbackCoinsShown() const { return m_iFeedbackCoins; }

    // ---- authored settings (the kind's template sets them before the enemy is created) ----
    eEnemyType m_eEnemyType = eEnemyType::INVALID;
    engine::Ref<engine::Transform> m_tHitTarget;
    engine::Ref<engine::SpriteRenderer> m_kSpriteRenderer;
    engine::Ref<engine::GameObject> m_oLifeBar;
    // The life bar's fill, scaled along x by Life / MaxLife.
    engine::Ref<engine::Transform> m_tLifeFill;
    engine::Ref<calyx::SpriteAnimation> m_kAnimations;
    calyx::SpriteAnimationDataPtr m_kAnimIdle;
    calyx::SpriteAnimationDataPtr m_kAnimWalk;
    calyx::SpriteAnimationDataPtr m_kAnimDie;
    float m_fDeathFadeDuration = 0.3f;
    calyx::AudioClipVariants m_kSFXBattlecry;
    calyx::AudioClipVariants m_kSFXDeath;
    engine::Ref<engine::ParticleSystem> m_kVFXFrozen;
    engine::Ref<engine::ParticleSystem> m_kVFXSlowDown;
    engine::Ref<engine::ParticleSystem> m_kVFXSpeedUp;
    engine::Ref<engine::ParticleSystem> m_kVFXShield;
    calyx::eHaptic m_eHapticCenterReached = calyx::eHaptic::INVALID;

protected:
    void OnCreate() override;
    void OnFirstFrame() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnFrame() override;
    void OnDestroy() override;

    // Animation player calls; the frame player drives the clip, these keep its state too.
    void PlayLoop(const calyx::SpriteAnimationDataPtr& kClip);
    void PlayOnce(const calyx::SpriteAnimationDataPtr& kClip, std::function<void()> kOnComplete);
    void PauseAnimationPlayer();
    void ResumeAnimationPlayer();
    bool IsAnimationPlayerPaused() const { return m_bAnimPaused; }
    // Fades the sprite's alpha to 0 over fDuration of scaled time, then calls kDone.
    void FadeOut(float fDuration, std::function<void()> kDone);
    // Sound and haptic hooks.
    void PlaySFXAt(calyx::AudioClipVariants& kVariants, engine::Vector3 vPos);
    void PlayHaptic(calyx::eHaptic eHaptic);

    // Plays the clip once and waits until it has ended; another clip started meanwhile ends
    // the wait too, so a routine never hangs on a replaced animation.
    engine::Routine PlayOnceAndWait(calyx::SpriteAnimationDataPtr kClip);
    // The same in two steps, for routines that act every frame while the clip plays.
    std::uint32_t PlayOnceTracked(const calyx::SpriteAnimationDataPtr& kClip);
    bool ClipEnded(std::uint32_t uClip) const { return m_bClipDone || m_uClipSerial != uClip; }
    // Waits fDuration seconds of unpaused game time.
    engine::Routine WaitUnpaused(float fDuration);
    bool MatchPaused() const;
    // This frame's walking step: delta time x speed x slowdown x speed-up.
    float StepLength() const;
    // A ring under the body takes it along, so the fallen body turns with the ring.
    void AttachToRingUnder();
    // Pays as a death does, for enemies that leave by another door than Die.
    void InvokeDeathCallback();

private:
    engine::Vector3 TargetPoint() const;
    void StopAndDisable(engine::ParticleSystem* kVFX, float fSpeed = 1.0f);
    void RaiseHitEvent();
    // The mechanism under the four status effects: a stronger factor replaces the one in
    // force (shield, speed-up), the effect's particles play while it lasts, and one routine
    // ticks every unpaused frame (counting fDuration down unless kTick does) until it ran
    // out or the enemy left the battleground, then kReset ends it.
    static bool ReplaceIfStronger(float& fDuration, float& fFactor, float fNewDuration, float fNewFactor);
    static void PlayStatusVFX(engine::ParticleSystem* kVFX);
    void RunStatus(float& fDuration, std::function<void()> kTick, std::function<void()> kReset);
    void SetLifeFill(float fFill);
    engine::Routine FadeRoutine(float fDuration, std::function<void()> kDone);

    engine::Vector3 m_vDirection;
    engine::Ref<Circle> m_kCurrentCircle;
    float m_fDistanceToCenter = 0;
    float m_fSpeed = 0;
    float m_fLife = 0;
    float m_fMaxLife = 0;
    bool m_bIsDead = false;
    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<duskmere::CirclesManager> m_kCirclesManager;
    engine::Ref<duskmere::EnemyManager> m_kEnemyManager;
    const duskmere::EnemyData* m_kEnemyData = nullptr;
    static constexpr std::size_t mk_iPathCapacity = 32;
    WaypointPath m_atPath;
    bool m_bHasPath = false;
    engine::Vector3 m_vPathTargetError;
    int m_iTargetPathID = 0;
    SharedCallback m_kDeathCallback;
    SharedCallback m_kRemoveCallback;

    float m_fSlowdownDuration = 0;
    float m_fSlowdownFactor = 1;
    float m_fSlowdownDamage = 0;
    float m_fShieldDuration = 0;
    float m_fShieldFactor = 1;
    float m_fSpeedUpDuration = 0;
    float m_fSpeedUpFactor = 1;
    float m_fFreezeDuration = 0;

    float m_fLifeFill = 1;
    const calyx::SpriteAnimationData* m_kCurrentAnim = nullptr;
    bool m_bAnimPaused = false;
    int m_iFeedbackCoins = 0;
    // Match time of the last OnEnemyHit raised for this enemy; -1 none yet.
    float m_fLastHitEvent = -1;
    std::uint32_t m_uClipSerial = 0;
    bool m_bClipDone = true;
};

}  // namespace duskmere
