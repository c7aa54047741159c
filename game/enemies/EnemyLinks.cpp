#include "game/enemies/EnemyLinks.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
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

void StopAndDisableAtDeath(engine::ParticleSystem& kVFX, float fSpeed) {
    (void)fSpeed;
    kVFX.Stop();
    if (!kVFX.IsAlive()) kVFX.GetGameObject()->SetActive(false);
}

void PlayLoop(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip) {
    (void)kEnemy;
    (void)kClip;
}

void PlayOnce(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip, std::function<void()> kOnComplete) {
    if (!kClip || !kClip->IsValid() || !kEnemy.IsActiveAndEnabled()) {
        kOnComplete();
        return;
    }
    kEnemy.StartRoutine(CallAfter(kClip->Length(), std::move(kOnComplete)));
}

void PauseAnimation(BaseEnemy& kEnemy) { (void)kEnemy; }

void ResumeAnimation(BaseEnemy& kEnemy) { (void)kEnemy; }

void PlaySFXAt(BaseEnemy& kEnemy, calyx::AudioClipVariants& kVariants, engine::Vector3 vPos) {
    (void)kEnemy;
    (void)kVariants;
    (void)vPos;
}

void PlayHaptic(BaseEnemy& kEnemy, calyx::eHaptic eHaptic) {
    (void)kEnemy;
    (void)eHaptic;
}

}  // namespace duskmere::EnemyLinks
