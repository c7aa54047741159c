/*
 * Runs an enemy that ignores missile damage and stops under an open umbrella while a missile is
 * near. WatchRoutine polls the tower field once a frame and hands over to UmbrellaRoutine, which
 * returns only after the umbrella has closed again. m_bIsUmbrella covers that whole stretch and
 * blocks Move.
 */
#include "game/enemies/ParasolStep.h"

#include "game/enemies/EnemyManager.h"
#include "game/enemies/ITowerField.h"

namespace duskmere {

void ParasolStep::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    m_bIsUmbrella = false;
    StartRoutine(WatchRoutine());
}

void ParasolStep::Hit(float fDamage, bool bIgnoreBarrier, eTowerType eTower) {
    // Does not depend on m_bIsUmbrella: a missile does no damage with the umbrella closed either.
    if (eTower == eTowerType::Missile) return;
    BaseEnemy::Hit(fDamage, bIgnoreBarrier, eTower);
}

// Without a manager or a tower field the answer is false, so the umbrella stays down.
bool ParasolStep::IsMissileProjectileArriving() const {
    const duskmere::EnemyManager* kManager = EnemyManager();
    const ITowerField* kField = kManager ? kManager->TowerField() : nullptr;
    return kField && kField->IsMissileArriving(GetTransform()->Position(), m_fCheckMissileArrivalDistance);
}

engine::Routine ParasolStep::WatchRoutine() {
    while (!IsDead()) {
        if (MatchPaused()) {
            while (MatchPaused()) co_await engine::NextFrame();
        } else if (IsMissileProjectileArriving()) {
            co_await UmbrellaRoutine();
        } else {
            co_await engine::NextFrame();
        }
    }
}

engine::Routine ParasolStep::UmbrellaRoutine() {
    // Up from before the opening until after the closing animation, so the enemy stands still
    // through all three.
    m_bIsUmbrella = true;
    PlaySFXAt(m_sndShieldSound, GetTransform()->Position());
    co_await PlayOnceAndWait(m_kAnimUmbrellaOpen);
    PlayLoop(m_kAnimUmbrellaLoop);
    // Held through pauses too: nothing flies while the match stands still.
    do co_await engine::NextFrame();
    while (IsMissileProjectileArriving() || MatchPaused());
    // A missile that comes near during the closing is noticed only when WatchRoutine polls again.
    co_await PlayOnceAndWait(m_kAnimUmbrellaClose);
    PlayLoop(m_kAnimWalk);
    m_bIsUmbrella = false;
}

void ParasolStep::Move() {
    if (!m_bIsUmbrella) BaseEnemy::Move();
}

void ParasolStep::PauseAnimations(eGameplayPauses ePause) {
    if (m_bIsUmbrella)
        PauseAnimationPlayer();
    else
        BaseEnemy::PauseAnimations(ePause);
}

void ParasolStep::ResumeAnimations(eGameplayPauses ePause) {
    if (m_bIsUmbrella)
        ResumeAnimationPlayer();
    else
        BaseEnemy::ResumeAnimations(ePause);
}

}  // namespace duskmere
