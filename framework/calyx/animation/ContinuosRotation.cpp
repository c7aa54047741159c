#include "framework/calyx/animation/ContinuosRotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace calyx {

void ContinuosRotation::Setup(engine::Vector3 vAxis, float fSpeed, engine::Space eSpace) {
    m_vRotationDirection = vAxis;
    m_fSpeed = fSpeed;
    m_eRelativeTo = eSpace;
}

void ContinuosRotation::Turn(float fDegrees) {
    if (m_vRotationDirection.SqrMagnitude() <= 0) return;
    GetTransform()->Rotate(m_vRotationDirection, fDegrees, m_eRelativeTo);
}

void ContinuosRotation::OnFrame() { Turn(m_fSpeed * GetEngine().Time().DeltaTime()); }

// ---- periodic ----

void PeriodicContinuosRotation::OnCreate() {
    m_akFXs.clear();
    for (engine::ParticleSystem* p : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        if (p->GetGameObject() != GetGameObject()) m_akFXs.emplace_back(p);
}

void PeriodicContinuosRotation::OnEnable() {
    m_fPeriodDuration = m_fSpeed != 0 ? std::fabs(m_fPeriodDegrees / m_fSpeed) : 0.0f;
    StartMoving();
}

void PeriodicContinuosRotation::StartMoving() {
    m_bMoving = true;
    m_fElapsedTime = 0;
    if (!m_bManageParticles) return;
    for (const auto& r : m_akFXs)
        if (engine::ParticleSystem* p = r.Get(); p && !p->IsPlaying()) p->Play();
}

void PeriodicContinuosRotation::StopMoving() {
    m_bMoving = false;
    m_fElapsedTime = 0;
    if (!m_bManageParticles) return;
    for (const auto& r : m_akFXs)
        if (engine::ParticleSystem* p = r.Get(); p && p->IsPlaying()) p->Stop();
}

void PeriodicContinuosRotation::OnFrame() {
    const float dt = GetEngine().Time().DeltaTime();
    m_fElapsedTime += dt;
    if (m_bMoving) {
        if (m_fElapsedTime >= m_fPeriodDuration)
            StopMoving();
        else
            Turn(m_fSpeed * dt);
    } else if (m_fElapsedTime >= m_fPauseDuration) {
        StartMoving();
    }
}

// ---- late ----

void LateContinuosRotation::OnLateFrame() {
    m_fAngle = std::fmod(m_fAngle + GetEngine().Time().DeltaTime() * m_fSpeed, 360.0f);
    Turn(m_fAngle);
}

// ---- around a centre ----

void ContinuosRotationAround::Setup(engine::Vector3 vCenter, engine::Vector3 vAxis, float fRadius,
                                    float fAngleSpeed) {
    m_vCenter = vCenter;
    m_vDirection = vAxis;
    m_fRadius = fRadius;
    m_fAngle = fAngleSpeed;
    // A uniform point of the unit sphere: uniform height, uniform longitude.
    engine::Random& rnd = GetEngine().Random();
    const float z = rnd.Range(-1.0f, 1.0f);
    const float a = rnd.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    GetTransform()->SetPosition(m_vCenter + engine::Vector3{r * std::cos(a), r * std::sin(a), z} * m_fRadius);
}

void ContinuosRotationAround::OnCreate() { Setup(m_vCenter, m_vDirection, m_fRadius, m_fAngle); }

void ContinuosRotationAround::OnFrame() {
    if (m_vDirection.SqrMagnitude() <= 0) return;
    const engine::Quaternion q =
        engine::Quaternion::AngleAxis(m_fAngle * GetEngine().Time().DeltaTime(), m_vDirection);
    engine::Transform* t = GetTransform();
    t->SetPosition(m_vCenter + q * (t->Position() - m_vCenter));
    t->SetRotation(q * t->Rotation());
}

}  // namespace calyx
