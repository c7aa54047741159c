#pragma once
// What a tower fires: a pooled object that flies in world space every unpaused frame, hits,
// and goes back to its tower through a stop routine that waits for its effects to finish.
// Projectile is the straight homing shot; the kinds below lob, freeze, slow, blast or burn.

#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/calyx/fx/Haptic.h"
#include "game/core/eGameplayPauses.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace duskmere {

class BaseEnemy;
class BaseTower;
class EnemyManager;
class IGameplayManager;

class Projectile : public engine::Component {
public:
    using StopCallback = std::function<void(Projectile*)>;

    // ---- virtual operations ----
    // Once, by the owning tower's Init.
    virtual void Init(BaseTower* kTower, IGameplayManager* kGameplayManager, StopCallback fnStopCallback);
    // Launches the projectile; called right after it was activated.
    virtual void ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed);
    // Ends the flight and returns the projectile through the stop routine.
    virtual void Stop();
    virtual void Pause(eGameplayPauses ePause);
    virtual void Resume(eGameplayPauses ePause);
    virtual void ComputeTrajectory();
    virtual void HitEnemy();
    // The kinds say no while an effect of theirs is still alive.
    virtual bool CanStop() const { return true; }

    IGameplayManager* GameplayManager() const { return m_kGameplayManager.Get(); }
    duskmere::EnemyManager* EnemyManager() const { return m_kEnemyManager.Get(); }
    BaseTower* Tower() const { return m_kTower.Get(); }
    bool Stopping() const { return m_bStopping; }
    BaseEnemy* EnemyTarget() const { return m_oEnemyTarget.Get(); }
    float Speed() const { return m_fSpeed; }

protected:
    void OnCreate() override {}
    void OnFirstFrame() override {}
    void OnFrame() override;
    void OnDisable() override;

    bool MatchPaused() const;
    float DeltaTime() const;
    // Target still worth chasing: set, and alive or still fading on the battleground.
    bool HasLiveTarget() const;
    void PlaySoundAt(const engine::AudioClipPtr& sndClip, engine::Vector3 vPos);
    void PlayHaptic(calyx::eHaptic eHaptic);
    // Lifts the effect off the projectile while it plays under tRoot; it comes back and
    // deactivates when its last particle died.
    void PlayEffectUnder(engine::ParticleSystem* kEffect, engine::Transform* tRoot);
    void StopEffect(engine::ParticleSystem* kEffect);
    void PauseEffect(engine::ParticleSystem* kEffect);
    void ResumeEffect(engine::ParticleSystem* kEffect);
    static bool IsObjectActive(const engine::Component* kComponent);

    engine::Ref<BaseEnemy> m_oEnemyTarget;
    float m_fSpeed = 0;

private:
    engine::Routine StopRoutine();

    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<duskmere::EnemyManager> m_kEnemyManager;
    engine::Ref<BaseTower> m_kTower;
    StopCallback m_fnStopCallback;
    bool m_bStopping = false;
    engine::RoutineHandle m_hStop;
};

// The flight shared by the lobbed kinds: a straight line from the tower to the aim with a
// height added by flight progress.
class LobProjectile : public Projectile {
public:
    engine::AnimationCurve m_crvHeigh;
    engine::Vector3 m_vLinearPosition;

    // Around Effect(): stopped with the flight (unless it plays out), paused and resumed with
    // the match; the projectile goes back only once it has died out.
    void Stop() override;
    void Pause(eGameplayPauses ePause) override;
    void Resume(eGameplayPauses ePause) override;
    bool CanStop() const override;

protected:
    // The one effect the kind keeps alive past its hit: a trail, a blast, a puddle.
    virtual engine::ParticleSystem* Effect() const { return nullptr; }
    // Trails and the puddle end with the flight; the missile's blast plays out.
    virtual bool EffectEndsWithFlight() const { return true; }

    // One frame of flight toward vAim. True when it reached the aim (HitEnemy was called).
    bool LobStep(engine::Vector3 vAim);
    // Scale by progress instead of turning the up axis along the flight.
    virtual bool ScalesWithProgress() const { return false; }
    virtual void ApplyProgressScale(float fProgress) { (void)fProgress; }
};

class IceProjectile : public Projectile {
public:
    void HitEnemy() override;
};

class PowerProjectile : public LobProjectile {
public:
    void ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) override;
    void ComputeTrajectory() override;
    void HitEnemy() override;

    engine::Ref<engine::SpriteRenderer> m_rSprite;
    calyx::eHaptic m_ePowerHitHaptic = calyx::eHaptic::INVALID;
    engine::Ref<engine::ParticleSystem> m_kVFXTrail;

protected:
    engine::ParticleSystem* Effect() const override;
};

class SlowdownProjectile : public LobProjectile {
public:
    void ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) override;
    void ComputeTrajectory() override;
    void HitEnemy() override;

    engine::AnimationCurve m_crvScale;
    engine::Ref<engine::ParticleSystem> m_kVFXTrail;

protected:
    engine::ParticleSystem* Effect() const override;
    bool ScalesWithProgress() const override { return true; }
    void ApplyProgressScale(float fProgress) override;
};

class MissileProjectile : public LobProjectile {
public:
    void ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) override;
    void ComputeTrajectory() override;
    void HitEnemy() override;

    engine::AnimationCurve m_oRatioDamage;
    engine::Ref<engine::SpriteRenderer> m_rSprite;
    engine::Ref<engine::ParticleSystem> m_kVFXExplosion;
    engine::AudioClipPtr m_oMissileHitAudio;
    calyx::eHaptic m_eMissileHitHaptic = calyx::eHaptic::INVALID;
    engine::Ref<engine::Transform> m_tTarget;
    engine::Vector3 m_vTarget;

protected:
    engine::ParticleSystem* Effect() const override;
    bool EffectEndsWithFlight() const override { return false; }
};

class OilProjectile : public LobProjectile {
public:
    void ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) override;
    void Stop() override;
    void ComputeTrajectory() override;
    void HitEnemy() override;
    bool Hit() const { return m_bHit; }

    engine::Ref<engine::SpriteRenderer> m_spProj;
    engine::Ref<engine::Transform> m_tTarget;
    engine::Vector3 m_vTarget;
    engine::Ref<engine::ParticleSystem> m_kVFXExplosion;

protected:
    engine::ParticleSystem* Effect() const override;
    void OnFrame() override;

private:
    engine::Routine PuddleRoutine();
    bool m_bHit = false;
};

}  // namespace duskmere
