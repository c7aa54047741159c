#include "game/towers/ZapperTower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/fx/HapticManager.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/towers/TowerTargeting.h"

namespace duskmere {

namespace {

engine::Vector3 AimPoint(const BaseEnemy& e) {
    engine::Transform* t = e.HitTarget() ? e.HitTarget() : e.GetTransform();
    return t->Position();
}

bool IsShown(const BaseEnemy* e) { return e && e->GetGameObject()->ActiveInHierarchy(); }

}  // namespace

void ZapperTower::OnCreate() {
    BaseTower::OnCreate();
    const auto& akLevels = TowerData().Levels();
    const int n = akLevels.empty() ? 0 : std::max(0, akLevels.back().MaxChainLength());
    calyx::SpriteAnimation* kMold = m_kLightRayMold.Get();
    if (!kMold && n > 0) engine::Log::Warning("ZapperTower - OnCreate(). No ray template; the chain is not drawn");
    for (int i = 0; kMold && i < n; ++i) {
        engine::GameObject* o = GetEngine().Instantiate(*kMold->GetGameObject(), GetTransform());
        auto* kRay = o ? o->GetComponent<calyx::SpriteAnimation>() : nullptr;
        if (!kRay) {
            engine::Log::Warning("ZapperTower - OnCreate(). The ray template has no sprite animation");
            break;
        }
        m_akLightRays.emplace_back(kRay);
    }
    ResetRays();
}

void ZapperTower::OnFrame() {
    BaseTower::OnFrame();
    if (!m_aoEnemiesInRay.empty()) UpdateLigthRay();
}

void ZapperTower::Activate(duskmere::Slot* kSlot) {
    BaseTower::Activate(kSlot);
    m_aoEnemiesInRay.clear();
    ResetRays();
}

void ZapperTower::Deactivate(bool bStopProjectile) {
    if (bStopProjectile)
        for (auto& r : m_akLightRays)
            if (r) r->Stop();
    m_aoEnemiesInRay.clear();
    ResetRays();
    BaseTower::Deactivate(bStopProjectile);
}

void ZapperTower::Pause(eGameplayPauses ePause) {
    BaseTower::Pause(ePause);
    for (auto& r : m_akLightRays)
        if (r) r->Pause();
}

void ZapperTower::Resume(eGameplayPauses ePause) {
    BaseTower::Resume(ePause);
    for (auto& r : m_akLightRays)
        if (r) r->Resume();
}

void ZapperTower::ResetRays() {
    for (auto& r : m_akLightRays) {
        if (!r) continue;
        engine::GameObject* o = r->GetGameObject();
        o->GetTransform()->SetParent(GetTransform(), false);
        o->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        o->SetActive(false);
    }
}

void ZapperTower::ComputeTargetAttack() {
    if (!BeginShotTimer()) return;
    SetCurrentTarget(nullptr);
    duskmere::EnemyManager* kEnemies = EnemyManager();
    const auto akInRange = kEnemies ? kEnemies->GetAllEnemyInRay(GetTransform()->Position(), ShootDistance())
                                    : std::vector<BaseEnemy*>{};
    if (akInRange.empty()) {
        SetNoEnemiesInAreaLastFrame(true);
        EndShotTimer(false);
        return;
    }
    BaseEnemy* kTarget = targeting::MostAdvanced(akInRange);
    SetCurrentTarget(kTarget);
    SetNoEnemiesInAreaLastFrame(false);
    m_aoEnemiesInRay.clear();
    ResetRays();
    for (BaseEnemy* e : targeting::Chain(*kEnemies, kTarget, MaxChainLength(), ChainAttackDistance()))
        m_aoEnemiesInRay.emplace_back(e);
    if (!m_aoEnemiesInRay.empty()) Shoot();
    EndShotTimer(true);
}

void ZapperTower::Shoot() {
    // Copied first: the rays may end the chain at once, and a killing hit runs callbacks.
    const std::vector<engine::Ref<BaseEnemy>> akChain = m_aoEnemiesInRay;
    PlayShotFeedback();
    calyx::HapticManager::Haptic(m_eZapperShootRayHitHaptic);
    const std::size_t nRays = std::min(m_aoEnemiesInRay.size(), m_akLightRays.size());
    for (std::size_t i = 0; i < nRays; ++i) {
        calyx::SpriteAnimation* kRay = m_akLightRays[i].Get();
        if (!kRay) continue;
        kRay->GetTransform()->SetParent(nullptr, true);
        kRay->GetGameObject()->SetActive(true);
        if (m_kLightRaysAnimation) kRay->PlayOnce(m_kLightRaysAnimation);
    }
    UpdateLigthRay();
    for (const auto& r : akChain) {
        BaseEnemy* e = r.Get();
        if (!e) continue;
        const float fDamage = targeting::TakesFlyingMultiplier(*e) ? Damage() * FlyingDamageMultiplier() : Damage();
        e->Hit(fDamage, false, TowerType());
    }
}

engine::Vector3 ZapperTower::RayStart(std::size_t i) const {
    if (i == 0) {
        const int iLevel = CurrentUpgrade();
        if (iLevel >= 0 && iLevel < static_cast<int>(m_aoLightRayStartingPosition.size()))
            if (engine::GameObject* o = m_aoLightRayStartingPosition[iLevel].Get()) return o->GetTransform()->Position();
        return GetTransform()->Position();
    }
    if (BaseEnemy* kPrev = m_aoEnemiesInRay[i - 1].Get(); IsShown(kPrev)) return AimPoint(*kPrev);
    if (i - 1 < m_akLightRays.size() && m_akLightRays[i - 1]) return m_akLightRays[i - 1]->GetTransform()->Position();
    return GetTransform()->Position();
}

void ZapperTower::UpdateLigthRay() {
    calyx::SpriteAnimation* kFirst = m_akLightRays.empty() ? nullptr : m_akLightRays[0].Get();
    if (!kFirst || !kFirst->IsPlaying()) {
        m_aoEnemiesInRay.clear();
        ResetRays();
        return;
    }
    const std::size_t n = std::min(m_aoEnemiesInRay.size(), m_akLightRays.size());
    for (std::size_t i = 0; i < n; ++i) {
        BaseEnemy* e = m_aoEnemiesInRay[i].Get();
        calyx::SpriteAnimation* kRay = m_akLightRays[i].Get();
        if (!IsShown(e) || !kRay) continue;
        const engine::Vector3 vStart = RayStart(i);
        const engine::Vector3 d = AimPoint(*e) - vStart;
        const float L = d.Magnitude();
        engine::Transform* t = kRay->GetTransform();
        t->SetPosition(vStart);
        if (L > 0) t->SetRotation(engine::Quaternion::AngleAxis(std::atan2(d.y, d.x) * engine::kRad2Deg,
                                                                engine::Vector3::Forward()));
        const float z = t->LocalScale().z;
        t->SetLocalScale({2 * z * L, 2 * z * L, z});
    }
}

}  // namespace duskmere
