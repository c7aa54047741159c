#include "game/enemies/EnemyLinks.h"

#include <utility>

#include "engine/core/Engine.h"
#include "game/core/IGameplayManager.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/FXManager.h"
#include "framework/calyx/fx/HapticManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"

namespace duskmere::EnemyLinks {

namespace {
engine::Routine CallAfter(float fSeconds, std::function<void()> kDone) {
    co_await engine::Seconds(fSeconds);
    kDone();
}
}  // namespace

engine::Transform* TransformOf(Circle& kCircle) { return kCircle.GetTransform(); }

void MakeRoomOnRings(const IGameplayManager& kMatch, std::size_t uEnemies) {
    const CirclesManager* kCircles = kMatch.CirclesManager();
    if (!kCircles) return;
    auto room = [uEnemies](engine::Transform* t) {
        if (t) t->ReserveChildren(static_cast<std::size_t>(t->ChildCount()) + uEnemies);
    };
    for (const auto& r : kCircles->Circles())
        if (Circle* c = r.Get()) {
            room(TransformOf(*c));
            // TakeCloserPath puts an enemy under its path element's parent.
            for (const auto& rElement : c->PathElements())
                if (PathElement* e = rElement.Get()) room(e->GetTransform()->Parent());
        }
}

int RingCount(const CirclesManager& kCircles) { return kCircles.CircleCount(); }

Circle* Ring(const CirclesManager& kCircles, int iIndex) {
    const auto& akCircles = kCircles.Circles();
    if (iIndex < 0 || iIndex >= static_cast<int>(akCircles.size())) return nullptr;
    return akCircles[static_cast<std::size_t>(iIndex)].Get();
}

int IndexOf(const Circle& kCircle) { return kCircle.CircleIndex(); }

bool TakeCloserPath(Circle& kCircle, BaseEnemy& kEnemy, WaypointPath& atOut) {
    PathElement* kElement = kCircle.CloserPathElement(kEnemy.GetGameObject());
    if (!kElement) return false;
    atOut = kElement->GetPath();
    kEnemy.GetTransform()->SetParent(kElement->GetTransform()->Parent(), true);
    return true;
}

PathElement* CloserElement(Circle& kCircle, engine::Vector3 vPos) { return kCircle.CloserPathElement(vPos); }

PathElement* ElementAt(Circle& kCircle, int iIndex) { return kCircle.GetPathElement(iIndex); }

WaypointPath PathFrom(PathElement& kElement) { return kElement.GetPath(); }

WaypointPath MainPathOf(PathElement& kElement) { return kElement.Path(); }

engine::Transform* HolderOf(PathElement& kElement) { return kElement.GetTransform()->Parent(); }

void StopAndDisableAtDeath(engine::ParticleSystem& kVFX, float fSpeed) {
    if (calyx::FXManager::Instance()) {
        calyx::FXManager::StopAndDisableAtDeath(&kVFX, fSpeed);
        return;
    }
    // Without an effects manager nobody waits for the last particle.
    kVFX.Stop();
    if (!kVFX.IsAlive()) kVFX.GetGameObject()->SetActive(false);
}

void PlayOnceAndDisable(engine::ParticleSystem* kVFX) {
    if (!kVFX) return;
    kVFX->GetGameObject()->SetActive(true);
    if (calyx::FXManager::Instance() && !kVFX->Loop()) {
        calyx::FXManager::PlayAndDisableAtDeath(kVFX);
        return;
    }
    kVFX->Play();
}

void PlayDetachedAndDisable(engine::ParticleSystem* kVFX, engine::Transform* tHome) {
    if (!kVFX) return;
    engine::Transform* t = kVFX->GetTransform();
    if (tHome) {
        t->SetParent(tHome, false);
        t->SetLocalPosition(engine::Vector3::Zero());
    }
    kVFX->GetGameObject()->SetActive(true);
    if (calyx::FXManager::Instance() && !kVFX->Loop()) {
        calyx::FXManager::PlayDetachetdAndDisableAtDeath(kVFX);
        return;
    }
    kVFX->Play();
}

void PlayLooping(engine::ParticleSystem* kVFX) {
    if (!kVFX) return;
    kVFX->GetGameObject()->SetActive(true);
    kVFX->Play();
}

void PauseEffects(std::initializer_list<engine::ParticleSystem*> akVFX) {
    for (engine::ParticleSystem* p : akVFX)
        if (p) p->Pause();
}

void ResumeEffects(std::initializer_list<engine::ParticleSystem*> akVFX) {
    for (engine::ParticleSystem* p : akVFX)
        if (p && p->IsPaused()) p->Play();
}

void PlayLoop(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip) {
    calyx::SpriteAnimation* kPlayer = kEnemy.m_kAnimations.Get();
    if (kPlayer && kClip && kClip->IsValid()) kPlayer->PlayLoop(kClip);
}

void PlayOnce(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip, std::function<void()> kOnComplete) {
    if (!kClip || !kClip->IsValid() || !kEnemy.IsActiveAndEnabled()) {
        kOnComplete();
        return;
    }
    if (calyx::SpriteAnimation* kPlayer = kEnemy.m_kAnimations.Get(); kPlayer && kPlayer->IsActiveAndEnabled()) {
        kPlayer->PlayOnce(kClip, std::move(kOnComplete));
        return;
    }
    kEnemy.StartRoutine(CallAfter(kClip->Length(), std::move(kOnComplete)));
}

void PauseAnimation(BaseEnemy& kEnemy) {
    if (calyx::SpriteAnimation* kPlayer = kEnemy.m_kAnimations.Get()) kPlayer->Pause();
}

void ResumeAnimation(BaseEnemy& kEnemy) {
    if (calyx::SpriteAnimation* kPlayer = kEnemy.m_kAnimations.Get()) kPlayer->Resume();
}

void PlaySFXAt(BaseEnemy& kEnemy, calyx::AudioClipVariants& kVariants, engine::Vector3 vPos) {
    (void)kEnemy;
    if (kVariants.m_akVariants.empty()) return;
    calyx::AudioManager::PlaySFXAt(&kVariants, vPos);
}

void PlayHaptic(BaseEnemy& kEnemy, calyx::eHaptic eHaptic) {
    (void)kEnemy;
    if (eHaptic != calyx::eHaptic::INVALID) calyx::HapticManager::Haptic(eHaptic);
}

}  // namespace duskmere::EnemyLinks
