/*
 * Drives a boss that walks its own route and, in a routine started at spawn, alternates between
 * waiting out a delay and standing still to disable one randomly picked kind of tower.
 * m_bIsInhibiting ties the parts together: the routine raises it around the inhibit animation,
 * Move does not advance while it is up, and the pause and resume overrides use it to choose their
 * animation handling. The kinds of tower come from the enemy manager's tower field, which is read
 * again after the waits because it can change between frames.
 */
#include "game/enemies/InhibitorBoss.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/ITowerField.h"
#include "game/rings/EnemyRoutes.h"

namespace duskmere {

void InhibitorBoss::OnCreate() {
    BaseEnemy::OnCreate();
    // Taken before ComputeDirection writes mirrored positions to this same transform, so it stays
    // the reference for both sides.
    if (engine::ParticleSystem* p = m_kVFXReactor.Get()) m_vReactorOffset = p->GetTransform()->LocalPosition();
    for (auto* k : {&m_kVFXDeath, &m_kVFXInhibit})
        if (engine::ParticleSystem* p = k->Get()) p->GetGameObject()->SetActive(false);
}

void InhibitorBoss::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    const EnemyRoutes* kRoutes = GetEngine().Scenes().FindFirst<EnemyRoutes>(true);
    if (kRoutes && !kRoutes->m_kInhibitorPath.empty()) {
        BaseEnemy::Spawn(kRoutes->m_kInhibitorPath, kCircle, iPathPosition);
        // Its path ends at Bodrin, as the inner ring's do; it turns with no ring.
        const duskmere::CirclesManager* kCircles = CirclesManager();
        // Replaces the kCircle handed to the base spawn, so it has to follow that call.
        SetCurrentCircle(kCircles ? EnemyLinks::Ring(*kCircles, 0) : nullptr);
        SetDistanceToCenter(ComputeCenterDistance());
    } else {
        engine::Log::Warning("InhibitorBoss - Spawn(). The board has no inhibitor path; it walks the path it was sent down");
        BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    }
    m_bIsInhibiting = false;
    m_iInhibitions = 0;
    EnemyLinks::PlayLooping(m_kVFXReactor.Get());
    for (auto* k : {&m_kVFXDeath, &m_kVFXInhibit})
        if (engine::ParticleSystem* p = k->Get()) p->GetGameObject()->SetActive(false);
    // The routine indexes this list and takes a remainder by its size, so it must not start with
    // an empty one.
    if (m_afInhibitorDelays.empty()) {
        engine::Log::Warning("InhibitorBoss - Spawn(). There are no inhibition delays; it never inhibits");
        return;
    }
    StartRoutine(InhibitionRoutine());
}

engine::Routine InhibitorBoss::InhibitionRoutine() {
    while (!IsDead() && GetGameObject()->ActiveInHierarchy()) {
        // The list is public and may have been swapped for a shorter one since the index was last
        // advanced.
        if (m_iInhibitionIndex >= static_cast<int>(m_afInhibitorDelays.size())) m_iInhibitionIndex = 0;
        co_await WaitUnpaused(m_afInhibitorDelays[static_cast<std::size_t>(m_iInhibitionIndex)]);
        const duskmere::EnemyManager* kManager = EnemyManager();
        // Also false without a manager or field; the boss keeps walking while it waits here, since
        // the flag is still down.
        auto fieldHasKinds = [kManager] {
            const ITowerField* f = kManager ? kManager->TowerField() : nullptr;
            return f && !f->TowersTypeOnBattlefield().empty();
        };
        while (!fieldHasKinds()) co_await engine::NextFrame();

        // Raised before the animation starts, so that Move holds the boss still for its whole
        // length.
        m_bIsInhibiting = true;
        EnemyLinks::PlayOnceAndDisable(m_kVFXInhibit.Get());
        co_await PlayOnceAndWait(m_kAnimInhibit);
        // The list is the live one: the last tower of the field may have gone meanwhile.
        ITowerField* kField = kManager ? kManager->TowerField() : nullptr;
        const std::vector<eTowerType>* aeKinds = kField ? &kField->TowersTypeOnBattlefield() : nullptr;
        // With no tower left nothing is disabled or counted, yet the sound plays and the next
        // delay comes up as usual.
        if (aeKinds && !aeKinds->empty()) {
            // The pick is used directly as an index, so the upper bound must be exclusive: three
            // kinds allow 0, 1 or 2.
            const int iPick = GetEngine().Random().Range(0, static_cast<int>(aeKinds->size()));
            kField->InhibitTowers((*aeKinds)[static_cast<std::size_t>(iPick)], m_fTimeInhibition);
            ++m_iInhibitions;
        }
        PlaySFXAt(m_kSFXInhibit, GetTransform()->Position());
        // Three delays are used in the order 0, 1, 2, 0.
        m_iInhibitionIndex = (m_iInhibitionIndex + 1) % static_cast<int>(m_afInhibitorDelays.size());
        m_bIsInhibiting = false;
        PlayLoop(m_kAnimWalk);
    }
}

void InhibitorBoss::ComputeDirection() {
    BaseEnemy::ComputeDirection();
    const engine::SpriteRenderer* sr = m_kSpriteRenderer.Get();
    // The reactor sits on its back: it changes sides with the sprite. (A turn about the
    // vertical axis would flatten a picture drawn in the board's plane.)
    if (engine::ParticleSystem* p = m_kVFXReactor.Get()) {
        // The stored offset's sign is dropped, so repeated calls never drift: an x of 0.4 gives
        // 0.4 when flipped and -0.4 otherwise, or when there is no sprite renderer.
        const float fSide = sr && sr->FlipX() ? 1.0f : -1.0f;
        p->GetTransform()->SetLocalPosition({fSide * std::abs(m_vReactorOffset.x), m_vReactorOffset.y, m_vReactorOffset.z});
    }
}

void InhibitorBoss::Die() {
    BaseEnemy::Die();
    AttachToRingUnder();
    if (engine::ParticleSystem* p = m_kVFXReactor.Get()) EnemyLinks::StopAndDisableAtDeath(*p, 1.0f);
    EnemyLinks::PlayOnceAndDisable(m_kVFXDeath.Get());
}

void InhibitorBoss::Move() {
    if (!m_bIsInhibiting) BaseEnemy::Move();
}

void InhibitorBoss::PauseAnimations(eGameplayPauses ePause) {
    // During the inhibit animation the player itself is paused, and ePause plays no part.
    if (m_bIsInhibiting)
        PauseAnimationPlayer();
    else
        BaseEnemy::PauseAnimations(ePause);
}

void InhibitorBoss::ResumeAnimations(eGameplayPauses ePause) {
    if (m_bIsInhibiting)
        ResumeAnimationPlayer();
    else
        BaseEnemy::ResumeAnimations(ePause);
}

void InhibitorBoss::PauseVFX() {
    BaseEnemy::PauseVFX();
    EnemyLinks::PauseEffects({m_kVFXReactor.Get(), m_kVFXInhibit.Get(), m_kVFXDeath.Get()});
}

void InhibitorBoss::ResumeVFX() {
    BaseEnemy::ResumeVFX();
    EnemyLinks::ResumeEffects({m_kVFXReactor.Get(), m_kVFXInhibit.Get(), m_kVFXDeath.Get()});
}

}  // namespace duskmere
