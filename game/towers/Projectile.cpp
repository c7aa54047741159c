#include "game/towers/Projectile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/HapticManager.h"
#include "game/core/IGameplayManager.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/CirclesManager.h"
#include "game/towers/BaseTower.h"

namespace duskmere {

namespace {

engine::Vector3 HitPosition(const BaseEnemy& kEnemy) {
    const engine::Transform* t = kEnemy.HitTarget();
    return t ? t->Position() : kEnemy.GetTransform()->Position();
}

// Waits for an effect's last particle, then puts it back under its owner and deactivates it.
engine::Routine EffectHome(engine::Ref<engine::ParticleSystem> kEffect, engine::Ref<engine::Transform> tHome) {
    co_await engine::NextFrame();
    for (;;) {
        engine::ParticleSystem* e = kEffect.Get();
        if (!e || !e->GetGameObject()->ActiveInHierarchy() || !e->IsAlive()) break;
        co_await engine::NextFrame();
    }
    engine::ParticleSystem* e = kEffect.Get();
    if (!e) co_return;
    if (engine::Transform* t = tHome.Get()) {
        e->GetTransform()->SetParent(t, false);
        e->GetTransform()->SetLocalPosition(engine::Vector3{});
    }
    e->GetGameObject()->SetActive(false);
}

// Up axis along the flight, in the screen plane.
void PointAlong(engine::Transform& t, engine::Vector3 vDirection) {
    if (vDirection.x * vDirection.x + vDirection.y * vDirection.y < 1e-12f) return;
    const float fDegrees = std::atan2(-vDirection.x, vDirection.y) * 57.29577951308232f;
    t.SetRotation(engine::Quaternion::Euler(0, 0, fDegrees));
}

}  // namespace

// ---------------------------------------------------------------- base

void Projectile::Init(BaseTower* kTower, IGameplayManager* kGameplayManager, StopCallback fnStopCallback) {
    m_kTower = kTower;
    m_kGameplayManager = kGameplayManager;
    m_kEnemyManager = kGameplayManager ? kGameplayManager->EnemyManager() : nullptr;
    m_fnStopCallback = std::move(fnStopCallback);
}

bool Projectile::MatchPaused() const {
    const IGameplayManager* gm = m_kGameplayManager.Get();
    return gm && gm->IsPaused();
}

float Projectile::DeltaTime() const { return GetEngine().Time().DeltaTime(); }

bool Projectile::IsObjectActive(const engine::Component* kComponent) {
    return kComponent && kComponent->GetGameObject()->ActiveInHierarchy();
}

bool Projectile::HasLiveTarget() const {
    const BaseEnemy* t = m_oEnemyTarget.Get();
    return t && !(t->IsDead() && !t->GetGameObject()->ActiveInHierarchy());
}

void Projectile::OnFrame() {
    if (!m_bStopping && !MatchPaused()) ComputeTrajectory();
}

void Projectile::OnDisable() { m_bStopping = false; }

void Projectile::ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) {
    m_oEnemyTarget = kTarget;
    m_fSpeed = fSpeed;
    engine::Transform* t = GetTransform();
    // It flies in world space, not turning with the ring.
    t->SetParent(nullptr, true);
    t->SetLocalScale(engine::Vector3::One());
    t->SetPosition(vStart);
}

void Projectile::ComputeTrajectory() {
    if (!HasLiveTarget()) {
        Stop();
        return;
    }
    const float fStep = DeltaTime() * m_fSpeed;
    engine::Transform* t = GetTransform();
    const engine::Vector3 vDelta = HitPosition(*m_oEnemyTarget.Get()) - t->Position();
    if (vDelta.Magnitude() < fStep) {
        HitEnemy();
        return;
    }
    t->SetPosition(t->Position() + vDelta.Normalized() * fStep);
}

void Projectile::HitEnemy() {
    BaseEnemy* kTarget = m_oEnemyTarget.Get();
    const BaseTower* kTower = m_kTower.Get();
    if (kTarget && !kTarget->IsDead() && kTower) kTarget->Hit(kTower->Damage(), false, kTower->TowerType());
    Stop();
}

void Projectile::Stop() {
    // One return per flight, whoever asks.
    if (m_bStopping) return;
    if (!GetGameObject()->ActiveInHierarchy()) {
        m_oEnemyTarget = nullptr;
        if (m_fnStopCallback) m_fnStopCallback(this);
        return;
    }
    m_bStopping = true;
    m_hStop = StartRoutine(StopRoutine());
}

engine::Routine Projectile::StopRoutine() {
    m_bStopping = true;
    co_await engine::NextFrame();
    while (!CanStop()) co_await engine::NextFrame();
    m_oEnemyTarget = nullptr;
    if (BaseTower* kTower = m_kTower.Get()) {
        GetTransform()->SetParent(kTower->GetTransform(), false);
        GetTransform()->SetLocalPosition(engine::Vector3{});
    }
    if (m_fnStopCallback) m_fnStopCallback(this);
    m_bStopping = false;
    GetGameObject()->SetActive(false);
}

void Projectile::Pause(eGameplayPauses ePause) { (void)ePause; }

void Projectile::Resume(eGameplayPauses ePause) {
    (void)ePause;
    const IGameplayManager* gm = m_kGameplayManager.Get();
    const duskmere::CirclesManager* kCircles = gm ? gm->CirclesManager() : nullptr;
    // The aim no longer matches the battleground: the shot is cancelled without a hit.
    if (kCircles && kCircles->HasCircleRotationChanged()) Stop();
}

void Projectile::PlaySoundAt(const engine::AudioClipPtr& sndClip, engine::Vector3 vPos) {
    if (sndClip) calyx::AudioManager::PlaySFXAt(sndClip, vPos);
}

void Projectile::PlayHaptic(calyx::eHaptic eHaptic) {
    if (eHaptic != calyx::eHaptic::INVALID) calyx::HapticManager::Haptic(eHaptic);
}

void Projectile::PlayEffectUnder(engine::ParticleSystem* kEffect, engine::Transform* tRoot) {
    if (!kEffect) return;
    // The projectile's effects are its children; they come back to it.
    kEffect->GetGameObject()->SetActive(true);
    kEffect->GetTransform()->SetParent(tRoot, true);
    kEffect->Play();
    StartRoutine(EffectHome(kEffect, GetTransform()));
}

void Projectile::StopEffect(engine::ParticleSystem* kEffect) {
    if (!kEffect || !kEffect->GetGameObject()->ActiveInHierarchy()) return;
    kEffect->Stop();
    StartRoutine(EffectHome(kEffect, GetTransform()));
}

void Projectile::PauseEffect(engine::ParticleSystem* kEffect) {
    if (IsObjectActive(kEffect)) kEffect->Pause();
}

void Projectile::ResumeEffect(engine::ParticleSystem* kEffect) {
    if (IsObjectActive(kEffect) && kEffect->IsPaused()) kEffect->Play();
}

// ---------------------------------------------------------------- lob flight

void LobProjectile::Stop() {
    if (!Stopping() && EffectEndsWithFlight()) StopEffect(Effect());
    Projectile::Stop();
}

void LobProjectile::Pause(eGameplayPauses ePause) {
    (void)ePause;
    PauseEffect(Effect());
}

void LobProjectile::Resume(eGameplayPauses ePause) {
    Projectile::Resume(ePause);
    ResumeEffect(Effect());
}

bool LobProjectile::CanStop() const { return !IsObjectActive(Effect()); }

bool LobProjectile::LobStep(engine::Vector3 vAim) {
    const float fStep = DeltaTime() * m_fSpeed;
    const BaseTower* kTower = Tower();
    const engine::Vector3 vTower = kTower ? kTower->GetTransform()->Position() : m_vLinearPosition;
    const float fRemaining = (vAim - m_vLinearPosition).Magnitude();
    const float fTotal = (vAim - vTower).Magnitude();
    // The last step lands on the aim rather than past it, so a blast is centred where it was aimed.
    if (fRemaining <= fStep)
        m_vLinearPosition = vAim;
    else
        m_vLinearPosition = m_vLinearPosition + (vAim - m_vLinearPosition).Normalized() * fStep;
    // A shot fired at its own feet has nothing to lob over.
    const float fProgress = fTotal > 1e-5f ? std::clamp(1.0f - fRemaining / fTotal, 0.0f, 1.0f) : 1.0f;
    const float fHeight = m_crvHeigh.Empty() ? 0.0f : m_crvHeigh.Evaluate(fProgress);
    engine::Transform* t = GetTransform();
    const engine::Vector3 vPrevious = t->Position();
    const engine::Vector3 vNew = m_vLinearPosition + engine::Vector3{0, fHeight, 0};
    if (ScalesWithProgress())
        ApplyProgressScale(fProgress);
    else
        PointAlong(*t, vNew - vPrevious);
    t->SetPosition(vNew);
    if (fRemaining < fStep || fRemaining <= 1e-5f) {
        HitEnemy();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- ice

void IceProjectile::HitEnemy() {
    BaseEnemy* kTarget = m_oEnemyTarget.Get();
    const BaseTower* kTower = Tower();
    if (kTarget && !kTarget->IsDead() && kTower) kTarget->ApplyFreeze(kTower->EoTDuration());
    Stop();
}

// ---------------------------------------------------------------- power

void PowerProjectile::ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) {
    Projectile::ReachTarget(kTarget, vStart, fSpeed);
    const BaseTower* kTower = Tower();
    m_vLinearPosition = kTower ? kTower->GetTransform()->Position() : vStart;
    if (engine::SpriteRenderer* r = m_rSprite.Get()) r->SetEnabled(true);
    if (engine::ParticleSystem* e = m_kVFXTrail.Get()) {
        e->GetGameObject()->SetActive(true);
        e->Play();
    }
}

void PowerProjectile::ComputeTrajectory() {
    if (!m_oEnemyTarget.Get() || m_oEnemyTarget.Get()->IsDead()) {
        Projectile::ComputeTrajectory();
        return;
    }
    LobStep(HitPosition(*m_oEnemyTarget.Get()));
}

void PowerProjectile::HitEnemy() {
    PlayHaptic(m_ePowerHitHaptic);
    Projectile::HitEnemy();
    if (engine::SpriteRenderer* r = m_rSprite.Get()) r->SetEnabled(false);
}

engine::ParticleSystem* PowerProjectile::Effect() const { return m_kVFXTrail.Get(); }

// ---------------------------------------------------------------- slowdown

void SlowdownProjectile::ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) {
    Projectile::ReachTarget(kTarget, vStart, fSpeed);
    const BaseTower* kTower = Tower();
    m_vLinearPosition = kTower ? kTower->GetTransform()->Position() : vStart;
    if (engine::ParticleSystem* e = m_kVFXTrail.Get()) {
        e->GetGameObject()->SetActive(true);
        e->Play();
    }
}

void SlowdownProjectile::ApplyProgressScale(float fProgress) {
    const float f = m_crvScale.Empty() ? 1.0f : m_crvScale.Evaluate(fProgress);
    GetTransform()->SetLocalScale({f, f, f});
}

void SlowdownProjectile::ComputeTrajectory() {
    if (!m_oEnemyTarget.Get() || m_oEnemyTarget.Get()->IsDead()) {
        Projectile::ComputeTrajectory();
        return;
    }
    LobStep(HitPosition(*m_oEnemyTarget.Get()));
}

void SlowdownProjectile::HitEnemy() {
    BaseEnemy* kTarget = m_oEnemyTarget.Get();
    const BaseTower* kTower = Tower();
    if (kTarget && !kTarget->IsDead() && kTower)
        kTarget->ApplySlowdown(kTower->EoTDuration(), kTower->Damage(), kTower->SlowDownFactor());
    Projectile::HitEnemy();
}

engine::ParticleSystem* SlowdownProjectile::Effect() const { return m_kVFXTrail.Get(); }

// ---------------------------------------------------------------- missile

void MissileProjectile::ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) {
    Projectile::ReachTarget(kTarget, vStart, fSpeed);
    const BaseTower* kTower = Tower();
    m_vTarget = kTarget ? kTarget->GetTransform()->Position() : vStart;
    m_vLinearPosition = kTower ? kTower->GetTransform()->Position() : vStart;
    m_tTarget = kTarget ? kTarget->GetTransform()->Parent() : nullptr;
    if (engine::SpriteRenderer* r = m_rSprite.Get()) r->SetEnabled(true);
    if (engine::ParticleSystem* e = m_kVFXExplosion.Get()) e->GetGameObject()->SetActive(false);
}

void MissileProjectile::ComputeTrajectory() { LobStep(m_vTarget); }

void MissileProjectile::HitEnemy() {
    PlayEffectUnder(m_kVFXExplosion.Get(), m_tTarget.Get());
    const BaseTower* kTower = Tower();
    const duskmere::EnemyManager* kEnemies = EnemyManager();
    const engine::Vector3 vPos = GetTransform()->Position();
    if (kTower && kEnemies) {
        const float fRadius = kTower->AoERadius();
        const float fDamage = kTower->Damage();
        for (BaseEnemy* e : kEnemies->GetAllEnemyInRay(vPos, fRadius)) {
            const float fRatio = engine::Vector3::Distance(e->GetTransform()->Position(), vPos) / fRadius;
            const float fFactor = m_oRatioDamage.Empty() ? 1.0f : m_oRatioDamage.Evaluate(fRatio);
            e->Hit(fDamage * fFactor, false, kTower->TowerType());
        }
    }
    PlaySoundAt(m_oMissileHitAudio, vPos);
    PlayHaptic(m_eMissileHitHaptic);
    if (engine::SpriteRenderer* r = m_rSprite.Get()) r->SetEnabled(false);
    Stop();
}

engine::ParticleSystem* MissileProjectile::Effect() const { return m_kVFXExplosion.Get(); }

// ---------------------------------------------------------------- oil

void OilProjectile::ReachTarget(BaseEnemy* kTarget, engine::Vector3 vStart, float fSpeed) {
    Projectile::ReachTarget(kTarget, vStart, fSpeed);
    const BaseTower* kTower = Tower();
    m_bHit = false;
    m_vTarget = kTarget ? kTarget->GetTransform()->Position() : vStart;
    m_vLinearPosition = kTower ? kTower->GetTransform()->Position() : vStart;
    m_tTarget = kTarget ? kTarget->GetTransform()->Parent() : nullptr;
    if (engine::SpriteRenderer* r = m_spProj.Get()) r->SetEnabled(true);
    if (engine::ParticleSystem* e = m_kVFXExplosion.Get()) e->GetGameObject()->SetActive(false);
}

void OilProjectile::OnFrame() {
    if (m_bHit) return;
    Projectile::OnFrame();
}

void OilProjectile::ComputeTrajectory() { LobStep(m_vTarget); }

void OilProjectile::HitEnemy() {
    m_bHit = true;
    if (engine::SpriteRenderer* r = m_spProj.Get()) r->SetEnabled(false);
    StartRoutine(PuddleRoutine());
}

engine::Routine OilProjectile::PuddleRoutine() {
    const BaseTower* kTower = Tower();
    const float fRadius = kTower ? kTower->AoERadius() : 0.0f;
    const float fDamage = kTower ? kTower->Damage() : 0.0f;
    const float fDuration = kTower ? kTower->EoTDuration() : 0.0f;
    if (engine::ParticleSystem* e = m_kVFXExplosion.Get()) {
        e->SetStartSize(2 * fRadius);
        e->SetStartLifetime(fDuration);
    }
    PlayEffectUnder(m_kVFXExplosion.Get(), m_tTarget.Get());
    float fRemaining = fDuration;
    engine::Ref<OilProjectile> kSelf(this);
    auto unpaused = [kSelf] {
        const OilProjectile* p = kSelf.Get();
        return !p || !p->MatchPaused();
    };
    for (;;) {
        if (fRemaining <= 0 || !GetGameObject()->ActiveInHierarchy()) {
            Stop();
            co_return;
        }
        if (MatchPaused()) {
            co_await engine::Until(unpaused);
            continue;
        }
        const float fDt = DeltaTime();
        if (const duskmere::EnemyManager* kEnemies = EnemyManager())
            for (BaseEnemy* e : kEnemies->GetAllEnemyInRay(GetTransform()->Position(), fRadius))
                if (!e->IsFlying()) e->Hit(fDamage * fDt, false, eTowerType::Oil);
        fRemaining -= fDt;
        co_await engine::NextFrame();
    }
}

void OilProjectile::Stop() {
    if (!Stopping()) m_bHit = false;
    LobProjectile::Stop();
}

engine::ParticleSystem* OilProjectile::Effect() const { return m_kVFXExplosion.Get(); }

}  // namespace duskmere
