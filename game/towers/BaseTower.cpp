#include "game/towers/BaseTower.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/pools/PoolCopy.h"
#include "game/core/IGameplayManager.h"
#include "game/core/LevelData.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/Circle.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/towers/Projectile.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerTargeting.h"
#include "game/towers/TowerManager.h"

namespace duskmere {


// ---------------------------------------------------------------- creation

void BaseTower::OnCreate() {
    m_kTowerData = &TowerDataManager::GetTower(m_eTowerType);
    MakeProjectilePool();
    m_iCurrentUpgrade = 0;
    m_qBaseRotation = GetTransform()->Rotation();
}

void BaseTower::OnDestroy() { m_pProjectilesPool.reset(); }

void BaseTower::MakeProjectilePool() {
    Projectile* kMold = m_kPorjectileMold.Get();
    if (!kMold) return;
    m_pProjectilesPool = std::make_unique<calyx::Pool<Projectile>>(kMold, m_iProjectilePoolSize, GetTransform());
    // Every projectile of the pool may fly at once.
    m_akActiveProjectiles.reserve(static_cast<std::size_t>(std::max(m_iProjectilePoolSize, 0)));
}

void BaseTower::Init(IGameplayManager* kGameplayManager) {
    m_kGameplayManager = kGameplayManager;
    m_kTowerManager = kGameplayManager ? kGameplayManager->TowerManager() : nullptr;
    m_kEnemyManager = kGameplayManager ? kGameplayManager->EnemyManager() : nullptr;
    if (!m_pProjectilesPool) return;
    for (const auto& r : m_pProjectilesPool->Elements())
        if (Projectile* p = r.Get()) InitProjectile(p);
}

void BaseTower::InitProjectile(Projectile* kProjectile) {
    engine::Ref<BaseTower> kSelf(this);
    kProjectile->Init(this, m_kGameplayManager.Get(), [kSelf](Projectile* p) {
        if (BaseTower* t = kSelf.Get()) t->OnProjectileStop(p);
    });
}

// ---------------------------------------------------------------- record and levels

const duskmere::TowerData& BaseTower::KindData() const { return TowerDataManager::GetTower(m_eTowerType); }

const TowerLevelData& BaseTower::EmptyLevel() {
    static const TowerLevelData kEmpty;
    return kEmpty;
}

void BaseTower::SetCurrentTarget(BaseEnemy* kEnemy) { m_oCurrentTarget = kEnemy; }

// ---------------------------------------------------------------- frame

bool BaseTower::MatchPaused() const {
    const IGameplayManager* gm = m_kGameplayManager.Get();
    return gm && gm->IsPaused();
}

void BaseTower::OnFrame() {
    if (!MatchPaused() && !IsInhibited()) ComputeTargetAttack();
    // The ring turns the tower around the centre; its sprite stays upright.
    m_kUpright.Apply(*GetTransform(), m_qBaseRotation);
}

bool BaseTower::BeginShotTimer() {
    const float fFrequency = ShootFrequency();
    m_fShotPeriod = fFrequency > 0 ? 1.0f / fFrequency : std::numeric_limits<float>::infinity();
    m_fTimeSinceLastShoot += DeltaTime();
    return !(m_fTimeSinceLastShoot < m_fShotPeriod && !m_bNoEnemiesInAreaLastFrame);
}

void BaseTower::EndShotTimer(bool bFoundEnemy) {
    m_bNoEnemiesInAreaLastFrame = !bFoundEnemy;
    const float fPeriod = m_fShotPeriod;
    if (m_fTimeSinceLastShoot >= fPeriod)
        m_fTimeSinceLastShoot -= fPeriod;
    else if (!bFoundEnemy)
        // An idle tower's timer stands still.
        m_fTimeSinceLastShoot -= DeltaTime();
}

void BaseTower::ComputeTargetAttack() {
    if (!BeginShotTimer()) return;
    const duskmere::EnemyManager* kEnemies = m_kEnemyManager.Get();
    BaseEnemy* kTarget = kEnemies ? kEnemies->GetNearestEnemy(GetTransform()->Position(), ShootDistance()) : nullptr;
    // The handle is touched only when it holds or gets a target: an idle tower's stays empty.
    if (kTarget || m_oCurrentTarget.Raw()) m_oCurrentTarget = kTarget;
    m_bNoEnemiesInAreaLastFrame = kTarget == nullptr;
    if (kTarget) Shoot();
    EndShotTimer(kTarget != nullptr);
}

void BaseTower::AttackMostAdvancedAvoiding(bool (BaseEnemy::*fnAvoid)() const) {
    if (!BeginShotTimer()) return;
    SetCurrentTarget(nullptr);
    if (const duskmere::EnemyManager* kEnemies = m_kEnemyManager.Get()) {
        const auto akInRange = kEnemies->GetAllEnemyInRay(GetTransform()->Position(), ShootDistance());
        SetCurrentTarget(
            targeting::MostAdvancedPreferring(akInRange, [fnAvoid](const BaseEnemy& e) { return (e.*fnAvoid)(); }));
    }
    SetNoEnemiesInAreaLastFrame(!CurrentTarget());
    if (CurrentTarget()) Shoot();
    EndShotTimer(!NoEnemiesInAreaLastFrame());
}

// ---------------------------------------------------------------- shooting

Projectile* BaseTower::TakeProjectile() {
    if (!m_pProjectilesPool) return nullptr;
    if (Projectile* p = m_pProjectilesPool->GetFreeElement()) return p;
    for (const auto& r : m_akExtraProjectiles)
        if (Projectile* p = r.Get(); p && !p->GetGameObject()->ActiveInHierarchy()) return p;
    // Every projectile is in flight: one more rather than a shot lost.
    Projectile* kMold = m_kPorjectileMold.Get();
    Projectile* p = kMold ? calyx::pooling::CopyComponent(*kMold, GetTransform(), false) : nullptr;
    if (!p) {
        engine::Log::Error("BaseTower - Shoot(). Can't make one more projectile for {}", ToString(m_eTowerType));
        return nullptr;
    }
    engine::Log::Warning("BaseTower - Shoot(). Every projectile of {} is in flight; the pool grows by one",
                         ToString(m_eTowerType));
    m_akExtraProjectiles.emplace_back(p);
    ++m_iExtraProjectiles;
    InitProjectile(p);
    return p;
}

void BaseTower::Shoot() {
    if (Projectile* p = TakeProjectile()) {
        p->GetGameObject()->SetActive(true);
        p->ReachTarget(m_oCurrentTarget.Get(), GetTransform()->Position(), ProjectileSpeed());
        m_akActiveProjectiles.push_back(p);
    }
    PlayShotFeedback();
}

void BaseTower::PlayShotFeedback() {
    calyx::SpriteAnimation* kAnimator = m_kAnimator.Get();
    const auto i = static_cast<std::size_t>(m_iCurrentUpgrade);
    if (kAnimator && i < m_akAnimationShot.size() && m_akAnimationShot[i]) kAnimator->PlayOnce(m_akAnimationShot[i]);
    if (!ma_sndTowerShot.m_akVariants.empty())
        calyx::AudioManager::PlaySFXAt(&ma_sndTowerShot, GetTransform()->Position());
}

void BaseTower::OnProjectileStop(Projectile* kProjectile) {
    auto it = std::find(m_akActiveProjectiles.begin(), m_akActiveProjectiles.end(), kProjectile);
    if (it != m_akActiveProjectiles.end()) m_akActiveProjectiles.erase(it);
}

void BaseTower::PlaySoundAt(const engine::AudioClipPtr& sndClip) {
    if (sndClip) calyx::AudioManager::PlaySFXAt(sndClip, GetTransform()->Position());
}

// ---------------------------------------------------------------- placement

void BaseTower::Activate(duskmere::Slot* kSlot) {
    m_kSlot = kSlot;
    SlotsManager* kSlots = kSlot ? kSlot->GetSlotsManager() : nullptr;
    m_kCircle = kSlots ? kSlots->Circle() : nullptr;

    engine::Transform* t = GetTransform();
    if (kSlot) {
        engine::Transform* tSlot = kSlot->GetTransform();
        t->SetParent(tSlot->Parent(), true);
        t->SetPosition(tSlot->Position());
    }
    t->SetLocalScale(engine::Vector3::One());
    t->SetRotation(m_qBaseRotation);
    GetGameObject()->SetActive(true);

    m_fInhibitionTime = 0;
    m_iCurrentUpgrade = 0;
    // A pooled copy starts its new life idle, with no target and a fresh timer.
    m_fTimeSinceLastShoot = 0;
    m_bNoEnemiesInAreaLastFrame = true;
    m_oCurrentTarget = nullptr;
    if (calyx::SpriteAnimation* kAnimator = m_kAnimator.Get()) kAnimator->Stop();
    ShowRestingFrame();
    m_akActiveProjectiles.clear();

    if (const IGameplayManager* gm = m_kGameplayManager.Get();
        gm && gm->CurrentPause() == eGameplayPauses::Tactic)
        Pause(eGameplayPauses::Tactic);

    UpdateTextures();
    PlaySoundAt(m_sndTowerBuild);
}

void BaseTower::Deactivate(bool bStopProjectile) {
    if (bStopProjectile) {
        const std::vector<Projectile*> akFlying = m_akActiveProjectiles;
        for (Projectile* p : akFlying) p->Stop();
    }
    m_akActiveProjectiles.clear();
    m_kCircle = nullptr;
    PlaySoundAt(m_sndTowerDestroy);
    const duskmere::TowerManager* kManager = m_kTowerManager.Get();
    engine::Transform* t = GetTransform();
    t->SetParent(kManager ? kManager->GetTransform() : nullptr, false);
    t->SetLocalPosition(engine::Vector3{});
    GetGameObject()->SetActive(false);
}

void BaseTower::Pause(eGameplayPauses ePause) {
    const std::vector<Projectile*> akFlying = m_akActiveProjectiles;
    for (Projectile* p : akFlying)
        if (p->GetGameObject()->ActiveInHierarchy()) p->Pause(ePause);
    if (calyx::SpriteAnimation* kAnimator = m_kAnimator.Get()) kAnimator->Pause();
}

void BaseTower::Resume(eGameplayPauses ePause) {
    const std::vector<Projectile*> akFlying = m_akActiveProjectiles;
    for (Projectile* p : akFlying)
        if (p->GetGameObject()->ActiveInHierarchy()) p->Resume(ePause);
    if (calyx::SpriteAnimation* kAnimator = m_kAnimator.Get()) kAnimator->Resume();
}

// ---------------------------------------------------------------- upgrade and images

void BaseTower::Upgrade() {
    ++m_iCurrentUpgrade;
    UpdateTextures();
    PlaySoundAt(m_sndTowerUpgrade);
}

void BaseTower::ShowRestingFrame() {
    calyx::SpriteAnimation* kAnimator = m_kAnimator.Get();
    engine::SpriteRenderer* kRenderer = kAnimator ? kAnimator->Target() : nullptr;
    const auto i = static_cast<std::size_t>(m_iCurrentUpgrade);
    if (!kRenderer || i >= m_akAnimationShot.size() || !m_akAnimationShot[i] ||
        m_akAnimationShot[i]->m_asFrames.empty())
        return;
    kRenderer->SetSprite(m_akAnimationShot[i]->m_asFrames.back());
}

void BaseTower::UpdateTextures() {
    calyx::SpriteAnimation* kAnimator = m_kAnimator.Get();
    if (!kAnimator || !kAnimator->IsPlaying()) ShowRestingFrame();

    const duskmere::Slot* kSlot = m_kSlot.Get();
    const SlotsManager* kSlots = kSlot ? kSlot->GetSlotsManager() : nullptr;
    const auto i = static_cast<std::size_t>(m_iCurrentUpgrade);
    if (kSlots) {
        const auto& aoFront = kSlots->SlotTowerFrontTextures();
        if (engine::SpriteRenderer* r = m_rCrackImage.Get(); r && i < aoFront.size()) r->SetSprite(aoFront[i]);
        const auto& aoRear = kSlots->SlotTowerRearTextures();
        if (engine::SpriteRenderer* r = m_rCrackImageRear.Get()) {
            r->SetEnabled(!aoRear.empty());
            if (i < aoRear.size()) r->SetSprite(aoRear[i]);
        }
    }
    if (engine::SpriteRenderer* r = m_rInhibitDome.Get()) {
        r->SetEnabled(m_fInhibitionTime > 0);
        if (kSlots && i < kSlots->SlotTowerInhibitTextures().size()) r->SetSprite(kSlots->SlotTowerInhibitTextures()[i]);
    }
}

// ---------------------------------------------------------------- inhibition

void BaseTower::Inhibit(float fTime) {
    if (m_fInhibitionTime > 0) return;
    m_fInhibitionTime = fTime;
    if (GetGameObject()->ActiveInHierarchy()) m_hInhibition = StartRoutine(InhibitionCountdown());
    UpdateTextures();
}

engine::Routine BaseTower::InhibitionCountdown() {
    engine::Ref<BaseTower> kSelf(this);
    auto unpaused = [kSelf] {
        const BaseTower* t = kSelf.Get();
        return !t || !t->MatchPaused();
    };
    while (m_fInhibitionTime > 0) {
        if (MatchPaused()) {
            co_await engine::Until(unpaused);
            continue;
        }
        m_fInhibitionTime -= DeltaTime();
        co_await engine::NextFrame();
    }
    UpdateTextures();
}

}  // namespace duskmere
