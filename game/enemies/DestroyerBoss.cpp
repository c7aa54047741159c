#include "game/enemies/DestroyerBoss.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/EnemyManager.h"

namespace duskmere {

ITowerField* DestroyerBoss::TowerField() const {
    const duskmere::EnemyManager* kManager = EnemyManager();
    return kManager ? kManager->TowerField() : nullptr;
}

void DestroyerBoss::OnCreate() {
    BaseEnemy::OnCreate();
    for (auto* k : {&m_kVFXWalk, &m_kVFXDown, &m_kVFXUp, &m_kVFXDestroy})
        if (engine::ParticleSystem* p = k->Get()) p->GetGameObject()->SetActive(false);
}

void DestroyerBoss::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    m_bIsDestroying = false;
    m_iTowersDestroyed = 0;
    EnemyLinks::PlayLooping(m_kVFXCover.Get());
    EnemyLinks::PlayLooping(m_kVFXWalk.Get());
    StartRoutine(WatchRoutine());
}

engine::Routine DestroyerBoss::WatchRoutine() {
    while (!IsDead()) {
        if (MatchPaused()) {
            while (MatchPaused()) co_await engine::NextFrame();
            continue;
        }
        ITowerField* kField = TowerField();
        if (!kField || !kField->HasTowers()) {
            co_await engine::NextFrame();
            continue;
        }
        const std::optional<ITowerField::Placed> kClosest = kField->ClosestTower(GetTransform()->Position());
        if (kClosest && engine::Vector3::Distance(kClosest->vPosition, GetTransform()->Position()) <= m_fDestroyDistance)
            co_await DestructionRoutine(*kClosest);
        else
            co_await engine::NextFrame();
    }
}

engine::Routine DestroyerBoss::DestructionRoutine(ITowerField::Placed kTower) {
    m_bIsDestroying = true;
    if (engine::ParticleSystem* p = m_kVFXWalk.Get()) p->Stop();
    EnemyLinks::PlayOnceAndDisable(m_kVFXDown.Get());
    co_await PlayOnceAndWait(m_kAnimDown);
    co_await WaitUnpaused(m_fWaitBeforeDestroy);

    // The placement, not the tower object: a tower sold and rebuilt on its slot meanwhile
    // comes from the same pool and may be the very same object.
    ITowerField* kField = TowerField();
    if (kField && kField->IsStillPlaced(kTower)) {
        engine::Log::Message("DestroyerBoss : DestroyTower()");
        PlaySFXAt(m_kSFXTowerDestroy, kTower.vPosition);
        kField->DestroyTower(kTower);
        ++m_iTowersDestroyed;
        if (engine::ParticleSystem* p = m_kVFXDestroy.Get()) {
            p->GetTransform()->SetParent(GetTransform(), false);
            p->GetTransform()->SetPosition(kTower.vSlotPosition);
            EnemyLinks::PlayDetachedAndDisable(p, nullptr);
        }
    }
    co_await WaitUnpaused(m_fWaitAfterDestroy);

    EnemyLinks::PlayOnceAndDisable(m_kVFXUp.Get());
    co_await PlayOnceAndWait(m_kAnimUp);
    m_bIsDestroying = false;
    PlayLoop(m_kAnimWalk);
    EnemyLinks::PlayLooping(m_kVFXWalk.Get());
}

void DestroyerBoss::Hit(float fDamage, bool bIgnoreBarrier) {
    if (m_bIsDestroying) return;
    BaseEnemy::Hit(fDamage, bIgnoreBarrier);
}

void DestroyerBoss::Move() {
    if (!m_bIsDestroying) BaseEnemy::Move();
}

void DestroyerBoss::PauseAnimations(eGameplayPauses ePause) {
    if (m_bIsDestroying)
        PauseAnimationPlayer();
    else
        BaseEnemy::PauseAnimations(ePause);
}

void DestroyerBoss::ResumeAnimations(eGameplayPauses ePause) {
    if (m_bIsDestroying)
        ResumeAnimationPlayer();
    else
        BaseEnemy::ResumeAnimations(ePause);
}

void DestroyerBoss::PauseVFX() {
    BaseEnemy::PauseVFX();
    EnemyLinks::PauseEffects({m_kVFXCover.Get(), m_kVFXWalk.Get(), m_kVFXDown.Get(), m_kVFXUp.Get(), m_kVFXDestroy.Get()});
}

void DestroyerBoss::ResumeVFX() {
    BaseEnemy::ResumeVFX();
    EnemyLinks::ResumeEffects({m_kVFXCover.Get(), m_kVFXWalk.Get(), m_kVFXDown.Get(), m_kVFXUp.Get(), m_kVFXDestroy.Get()});
}

}  // namespace duskmere
