#include "game/enemies/GhostEnemy.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/enemies/EnemyLinks.h"
#include "game/rings/EnemyRoutes.h"

namespace duskmere {

void GhostEnemy::OnCreate() {
    BaseEnemy::OnCreate();
    if (engine::ParticleSystem* p = m_kVFXDissapear.Get()) p->GetGameObject()->SetActive(false);
}

const WaypointPath& GhostEnemy::PickPath() {
    const int i = GetEngine().Random().Range(0, static_cast<int>(m_akPaths.size()));
    return m_akPaths[static_cast<std::size_t>(i)];
}

void GhostEnemy::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    m_akPaths.clear();
    if (const EnemyRoutes* kRoutes = GetEngine().Scenes().FindFirst<EnemyRoutes>(true))
        for (const auto& r : kRoutes->m_akGhostPaths)
            if (!r.empty()) m_akPaths.push_back(r);
    const bool bOwnPaths = !m_akPaths.empty();
    if (!bOwnPaths) {
        engine::Log::Warning("GhostEnemy - Spawn(). The board has no ghost paths; it walks the path it was sent down");
        m_akPaths.push_back(atPathToFollow);
    }
    m_iCurrentTeleport = 0;
    m_iCurrentDamage = 0;
    m_iTeleports = 0;
    m_bTeleporting = false;
    m_cTeleportRoutine = {};
    BaseEnemy::Spawn(PickPath(), kCircle, iPathPosition);
    if (engine::SpriteRenderer* sr = m_kSpriteRenderer.Get()) sr->SetEnabled(true);
    StartTimedJump();
    if (bOwnPaths) {
        // Its paths end at Bodrin, as the inner ring's do; it turns with no ring.
        const duskmere::CirclesManager* kCircles = CirclesManager();
        SetCurrentCircle(kCircles ? EnemyLinks::Ring(*kCircles, 0) : nullptr);
        SetDistanceToCenter(ComputeCenterDistance());
    }
}

void GhostEnemy::StartTimedJump() {
    // With no timed jumps authored it only ever jumps back.
    if (m_iCurrentTeleport >= static_cast<int>(m_akTeleports.size())) return;
    m_cTeleportRoutine = StartRoutine(TimedJumpRoutine());
}

engine::Routine GhostEnemy::TimedJumpRoutine() {
    const GhostTeleportData kJump = m_akTeleports[static_cast<std::size_t>(m_iCurrentTeleport)];
    co_await WaitUnpaused(kJump.m_fTime);
    m_cTeleportRoutine = {};
    ++m_iCurrentTeleport;
    if (TargetPathID() < kJump.m_iPoint) {
        SetTargetPathID(kJump.m_iPoint);
        StartTeleport();
    }
}

void GhostEnemy::OnFrame() {
    if (!m_bTeleporting) BaseEnemy::OnFrame();
}

void GhostEnemy::Hit(float fDamage, bool bIgnoreBarrier) {
    if (m_bTeleporting) return;
    BaseEnemy::Hit(fDamage, bIgnoreBarrier);
    if (IsDead() || m_iCurrentDamage >= static_cast<int>(m_akBackDamages.size())) return;
    const GhostDamageData& k = m_akBackDamages[static_cast<std::size_t>(m_iCurrentDamage)];
    if (Life() >= static_cast<float>(k.m_iLife)) return;
    StopRoutine(m_cTeleportRoutine);
    m_cTeleportRoutine = {};
    SetTargetPathID(std::max(TargetPathID() - k.m_fBackDistance, 0));
    ++m_iCurrentDamage;
    StartTeleport();
}

void GhostEnemy::StartTeleport() {
    m_bTeleporting = true;
    SetIsDead(true);
    ++m_iTeleports;
    if (engine::GameObject* bar = m_oLifeBar.Get()) bar->SetActive(false);
    StartRoutine(TeleportRoutine());
}

engine::Routine GhostEnemy::FadeWithClip(bool bIn) {
    engine::SpriteRenderer* sr = m_kSpriteRenderer.Get();
    const float fFrames = m_kAppear && !m_kAppear->m_asFrames.empty() ? static_cast<float>(m_kAppear->m_asFrames.size()) : 1.0f;
    const std::uint32_t uClip = PlayOnceTracked(m_kAppear);
    while (!ClipEnded(uClip)) {
        const calyx::SpriteAnimation* kPlayer = m_kAnimations.Get();
        const float f = kPlayer ? static_cast<float>(kPlayer->Frame()) / fFrames : 1.0f;
        if (sr) sr->SetAlpha(bIn ? f : 1.0f - f);
        co_await engine::NextFrame();
    }
}

engine::Routine GhostEnemy::TeleportRoutine() {
    engine::SpriteRenderer* sr = m_kSpriteRenderer.Get();
    EnemyLinks::PlayOnceAndDisable(m_kVFXDissapear.Get());
    co_await FadeWithClip(false);

    if (sr) sr->SetEnabled(false);
    PlaySFXAt(m_kSFXDisappear, GetTransform()->Position());
    co_await WaitUnpaused(m_fDelayTime);

    if (sr) {
        sr->SetAlpha(0);
        sr->SetEnabled(true);
    }
    SetPath(PickPath());
    // A jump the path is too short for lands on its last waypoint.
    const int iLast = static_cast<int>(Path().size()) - 1;
    SetTargetPathID(std::clamp(TargetPathID(), 0, std::max(iLast, 0)));
    if (iLast >= 0)
        if (engine::Transform* t = Path()[static_cast<std::size_t>(TargetPathID())].Get())
            GetTransform()->SetPosition(t->Position());
    PlaySFXAt(m_kSFXAppear, GetTransform()->Position());
    co_await FadeWithClip(true);

    if (sr) sr->SetAlpha(1);
    if (engine::GameObject* bar = m_oLifeBar.Get()) bar->SetActive(true);
    PlayLoop(m_kAnimWalk);
    SetIsDead(false);
    m_bTeleporting = false;
    StartTimedJump();
}

void GhostEnemy::Die() {
    BaseEnemy::Die();
    AttachToRingUnder();
}

void GhostEnemy::PauseVFX() {
    BaseEnemy::PauseVFX();
    EnemyLinks::PauseEffects({m_kVFXDissapear.Get()});
}

void GhostEnemy::ResumeVFX() {
    BaseEnemy::ResumeVFX();
    EnemyLinks::ResumeEffects({m_kVFXDissapear.Get()});
}

}  // namespace duskmere
