#include "game/enemies/Dynamo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace duskmere {

void Dynamo::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    m_fInvincibilityDuration = 0;
    if (engine::GameObject* o = m_oInvincibilityFX.Get()) o->SetActive(false);
}

void Dynamo::Hit(float fDamage, bool bIgnoreBarrier, eTowerType eTower) {
    if (eTower == eTowerType::Zapper && !IsDead()) {
        const float fBefore = m_fInvincibilityDuration;
        m_fInvincibilityDuration = m_fInvincibleTime;
        if (fBefore <= 0) StartRoutine(InvincibilityRoutine());
    }
    Hit(fDamage, bIgnoreBarrier);
}

void Dynamo::Hit(float fDamage, bool bIgnoreBarrier) {
    if (IsInvincible()) return;
    BaseEnemy::Hit(fDamage, bIgnoreBarrier);
}

engine::Routine Dynamo::InvincibilityRoutine() {
    PlayLoop(m_kAnimInvincible);
    PlaySFXAt(m_sndShieldSound, GetTransform()->Position());
    if (engine::GameObject* o = m_oInvincibilityFX.Get()) {
        o->SetActive(true);
        if (auto* ps = o->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    while (m_fInvincibilityDuration > 0) {
        co_await engine::NextFrame();
        while (MatchPaused()) co_await engine::NextFrame();
        m_fInvincibilityDuration -= GetEngine().Time().DeltaTime();
    }
    m_fInvincibilityDuration = 0;
    if (engine::GameObject* o = m_oInvincibilityFX.Get()) o->SetActive(false);
    PlayLoop(m_kAnimWalk);
}

void Dynamo::ResumeAnimations(eGameplayPauses ePause) {
    if (IsInvincible() && !IsDead() && CurrentCircle() && ePause == eGameplayPauses::Rotation)
        PlayLoop(m_kAnimInvincible);
    else
        BaseEnemy::ResumeAnimations(ePause);
}

}  // namespace duskmere
