#include "game/enemies/GeneratorBoss.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/EnemyRoutes.h"

namespace duskmere {

int GeneratorGenerationData::GetBiggestPool() const {
    int iMost = 0;
    for (const auto& k : m_aeOptions) iMost = std::max(iMost, k.m_iCount);
    return iMost;
}

std::vector<eEnemyType> GeneratorBoss::EnemiesUsed() const {
    std::vector<eEnemyType> ae;
    for (const auto& g : m_akGenerations)
        for (const auto& k : g.m_aeOptions)
            if (k.m_eEnemy != eEnemyType::INVALID && k.m_eEnemy != eEnemyType::COUNT &&
                std::find(ae.begin(), ae.end(), k.m_eEnemy) == ae.end())
                ae.push_back(k.m_eEnemy);
    return ae;
}

void GeneratorBoss::OnCreate() {
    BaseEnemy::OnCreate();
    if (engine::ParticleSystem* p = m_kVFXSpit.Get()) p->GetGameObject()->SetActive(false);
}

void GeneratorBoss::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    m_akPaths.clear();
    if (const EnemyRoutes* kRoutes = GetEngine().Scenes().FindFirst<EnemyRoutes>(true))
        for (const auto& r : kRoutes->m_akGeneratorPaths)
            if (!r.empty()) m_akPaths.push_back(r);
    if (m_akPaths.empty()) {
        engine::Log::Warning("GeneratorBoss - Spawn(). The board has no generator paths; it walks the path it was sent down");
        m_akPaths.push_back(atPathToFollow);
    }
    m_iCurrentCirclePath = 0;
    m_iGenerated = 0;
    m_bIsSpitting = false;
    m_bIsReadyToSpit = false;
    BaseEnemy::Spawn(m_akPaths.front(), kCircle, iPathPosition);
    StartRoutine(SpitTimerRoutine());
}

void GeneratorBoss::FindNewPath() {
    if (m_iCurrentCirclePath < static_cast<int>(m_akPaths.size()) - 1) {
        ++m_iCurrentCirclePath;
        SetPath(m_akPaths[static_cast<std::size_t>(m_iCurrentCirclePath)]);
        SetTargetPathID(0);
        if (m_bIsReadyToSpit) StartRoutine(SpitRoutine());
    } else {
        BaseEnemy::FindNewPath();
    }
    m_bIsReadyToSpit = false;
}

engine::Routine GeneratorBoss::SpitTimerRoutine() {
    while (!IsDead() && !CurrentCircle()) {
        m_bIsReadyToSpit = false;
        const float fMin = std::min(m_vGenerationTimeRange.x, m_vGenerationTimeRange.y);
        const float fMax = std::max(m_vGenerationTimeRange.x, m_vGenerationTimeRange.y);
        co_await WaitUnpaused(GetEngine().Random().Range(fMin, fMax));
        m_bIsReadyToSpit = true;
        while (m_bIsReadyToSpit) co_await engine::NextFrame();
    }
}

engine::Routine GeneratorBoss::SpitRoutine() {
    if (IsDead()) co_return;
    m_bIsSpitting = true;
    co_await PlayOnceAndWait(m_kAnimSpit);
    EnemyLinks::PlayLooping(m_kVFXSpit.Get());
    PlaySFXAt(m_kSFXSpit, GetTransform()->Position());

    if (m_akGenerations.empty()) {
        engine::Log::Warning("GeneratorBoss - SpitRoutine(). There are no generations to spit");
    } else {
        const int iPick = GetEngine().Random().Range(0, static_cast<int>(m_akGenerations.size()));
        const GeneratorGenerationData& kGroup = m_akGenerations[static_cast<std::size_t>(iPick)];
        const int iCycles = kGroup.GetBiggestPool();
        // The outer ring; a one-ring board has only the one.
        const duskmere::CirclesManager* kCircles = CirclesManager();
        const int iRings = kCircles ? EnemyLinks::RingCount(*kCircles) : 0;
        Circle* kOuter = iRings > 0 ? EnemyLinks::Ring(*kCircles, std::min(1, iRings - 1)) : nullptr;
        PathElement* kElement = kOuter ? EnemyLinks::CloserElement(*kOuter, GetTransform()->Position()) : nullptr;
        duskmere::EnemyManager* kManager = EnemyManager();
        for (int c = 0; kElement && kManager && c < iCycles && !IsDead(); ++c) {
            for (const auto& k : kGroup.m_aeOptions) {
                if (c >= k.m_iCount) continue;
                if (kManager->SpawnEnemyOnPath(EnemyLinks::PathFrom(*kElement), kOuter, k.m_eEnemy)) ++m_iGenerated;
            }
            co_await WaitUnpaused(m_fSpawnDelay);
        }
    }
    if (engine::ParticleSystem* p = m_kVFXSpit.Get()) EnemyLinks::StopAndDisableAtDeath(*p, 1.0f);
    m_bIsSpitting = false;
    PlayLoop(m_kAnimWalk);
}

void GeneratorBoss::Move() {
    if (!m_bIsSpitting) BaseEnemy::Move();
}

void GeneratorBoss::PauseAnimations(eGameplayPauses ePause) {
    if (m_bIsSpitting)
        PauseAnimationPlayer();
    else
        BaseEnemy::PauseAnimations(ePause);
}

void GeneratorBoss::ResumeAnimations(eGameplayPauses ePause) {
    if (m_bIsSpitting)
        ResumeAnimationPlayer();
    else
        BaseEnemy::ResumeAnimations(ePause);
}

void GeneratorBoss::PauseVFX() {
    BaseEnemy::PauseVFX();
    EnemyLinks::PauseEffects({m_kVFXSpit.Get()});
}

void GeneratorBoss::ResumeVFX() {
    BaseEnemy::ResumeVFX();
    EnemyLinks::ResumeEffects({m_kVFXSpit.Get()});
}

}  // namespace duskmere
