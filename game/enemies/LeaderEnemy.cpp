/*
 * Runs enemies that periodically halt, play a launch animation and then hand a buff to the walkers
 * around them. Spawn starts EffectRoutine, which waits, plays the animation and calls
 * LaunchEffect; that gathers the targets and passes each to the virtual ApplyEffect, where the
 * subclasses differ. m_bIsLaunchingEffect is up only during the animation and is what stops Move
 * and redirects animation pauses.
 */
#include "game/enemies/LeaderEnemy.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/EnemyData.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/EnemyManager.h"

namespace duskmere {

void LeaderEnemy::OnCreate() {
    BaseEnemy::OnCreate();
    if (engine::ParticleSystem* p = m_kVFXEffect.Get()) p->GetGameObject()->SetActive(false);
}

void LeaderEnemy::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    m_bIsLaunchingEffect = false;
    if (engine::ParticleSystem* p = m_kVFXEffect.Get()) p->GetGameObject()->SetActive(false);
    // EffectRoutine divides by this frequency, so zero must not reach it, and a negative one would
    // give a negative wait.
    if (EnemyData().EoTFrequency() <= 0) {
        engine::Log::Warning("LeaderEnemy - Spawn(). {} has no effect frequency; it never launches",
                             ToString(EnemyType()));
        return;
    }
    StartRoutine(EffectRoutine());
}

engine::Routine LeaderEnemy::EffectRoutine() {
    // A frequency of 0.25 gives a wait of 4 seconds. The launch animation comes on top, so
    // launches lie further apart than that.
    const float fPeriod = 1.0f / EnemyData().EoTFrequency();
    while (!IsDead() && GetGameObject()->ActiveInHierarchy()) {
        co_await WaitUnpaused(fPeriod);
        if (IsDead()) co_return;
        m_bIsLaunchingEffect = true;
        co_await PlayOnceAndWait(m_kAnimLaunch);
        m_bIsLaunchingEffect = false;
        // Checked after the flag is lowered: a leader killed during its animation grants nothing
        // and does not stay marked as launching.
        if (IsDead()) co_return;
        LaunchEffect();
        PlayLoop(m_kAnimWalk);
    }
}

void LeaderEnemy::LaunchEffect() {
    duskmere::EnemyManager* kManager = EnemyManager();
    if (kManager) {
        // ApplyEffect asks the manager nothing, so its list stays as filled here.
        for (BaseEnemy* e : kManager->EnemiesInRay(GetTransform()->Position(), EnemyData().EoTDistance()))
            if (!e->IsLeader() && !e->IsFlying()) ApplyEffect(*e);
    }
    PlaySFXAt(m_kSFXLaunchEffect, GetTransform()->Position());
    EnemyLinks::PlayOnceAndDisable(m_kVFXEffect.Get());
}

// A plain leader grants nothing; the subclasses supply the buff.
void LeaderEnemy::ApplyEffect(BaseEnemy&) {}

void LeaderResistanceEnemy::ApplyEffect(BaseEnemy& kTarget) {
    kTarget.ApplyShield(EnemyData().EoTDuration(), EnemyData().EoT());
}

void LeaderSpeedEnemy::ApplyEffect(BaseEnemy& kTarget) {
    kTarget.ApplySpeedUp(EnemyData().EoTDuration(), EnemyData().EoT());
}

void LeaderEnemy::Move() {
    if (!m_bIsLaunchingEffect) BaseEnemy::Move();
}

void LeaderEnemy::PauseAnimations(eGameplayPauses ePause) {
    if (m_bIsLaunchingEffect)
        PauseAnimationPlayer();
    else
        BaseEnemy::PauseAnimations(ePause);
}

void LeaderEnemy::ResumeAnimations(eGameplayPauses ePause) {
    if (m_bIsLaunchingEffect)
        ResumeAnimationPlayer();
    else
        BaseEnemy::ResumeAnimations(ePause);
}

void LeaderEnemy::PauseVFX() {
    BaseEnemy::PauseVFX();
    EnemyLinks::PauseEffects({m_kVFXEffect.Get()});
}

void LeaderEnemy::ResumeVFX() {
    BaseEnemy::ResumeVFX();
    EnemyLinks::ResumeEffects({m_kVFXEffect.Get()});
}

}  // namespace duskmere
