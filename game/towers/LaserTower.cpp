#include "game/towers/LaserTower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/IGameplayManager.h"
#include "game/enemies/BaseEnemy.h"

namespace duskmere {

void LaserTower::Activate(duskmere::Slot* kSlot) {
    BaseTower::Activate(kSlot);
    StopRoutine(m_kBeam);
    m_fLaserTimeLeft = 0;
    ShowBeam(false);
}

void LaserTower::Shoot() {
    PlayShotFeedback();
    ShowBeam(true);
    m_fLaserTimeLeft = m_fLaserTime;
    // One beam at a time: a shot during a beam restarts it rather than stacking a second hit.
    StopRoutine(m_kBeam);
    m_kBeam = StartRoutine(BeamRoutine());
}

engine::Routine LaserTower::BeamRoutine() {
    for (;;) {
        BaseEnemy* kTarget = CurrentTarget();
        if (!kTarget || m_fLaserTimeLeft <= 0) {
            if (kTarget) kTarget->Hit(Damage(), true, eTowerType::Laser);
            ShowBeam(false);
            co_return;
        }
        UpdateBeam();
        const IGameplayManager* kGm = GameplayManager();
        if (!kGm || kGm->CurrentPause() == eGameplayPauses::NONE) m_fLaserTimeLeft -= DeltaTime();
        if (kTarget->IsDead() && !kTarget->GetGameObject()->ActiveInHierarchy()) SetCurrentTarget(nullptr);
        co_await engine::NextFrame();
    }
}

void LaserTower::UpdateBeam() {
    engine::GameObject* oBeam = m_oLaserBeam.Get();
    BaseEnemy* kTarget = CurrentTarget();
    if (!oBeam || !kTarget) return;
    engine::Transform* tBeam = oBeam->GetTransform();
    engine::Transform* tAim = kTarget->HitTarget() ? kTarget->HitTarget() : kTarget->GetTransform();
    const engine::Vector3 d = tAim->Position() - tBeam->Position();
    const float fLength = d.Magnitude();
    if (fLength > 0) {
        const float fDegrees = std::atan2(d.y, d.x) * engine::kRad2Deg;
        tBeam->SetRotation(engine::Quaternion::AngleAxis(fDegrees, engine::Vector3::Forward()));
    }
    const float fGrow = m_fLaserHitTime > 0 ? std::min(1.0f, (m_fLaserTime - m_fLaserTimeLeft) / m_fLaserHitTime) : 1.0f;
    engine::Vector3 vScale = tBeam->LocalScale();
    vScale.x = fLength * 1.5f * fGrow;
    tBeam->SetLocalScale(vScale);
}

void LaserTower::ShowBeam(bool bShow) {
    if (engine::GameObject* oBeam = m_oLaserBeam.Get()) oBeam->SetActive(bShow);
}

}  // namespace duskmere
