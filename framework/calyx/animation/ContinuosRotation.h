#pragma once
// Constant and periodic spins for decorations, on scaled time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
}

namespace calyx {

// Turns about an axis at a constant speed every frame.
class ContinuosRotation : public engine::Component {
public:
    void Setup(engine::Vector3 vAxis, float fSpeed, engine::Space eSpace);

    // ---- authored ----
    engine::Vector3 m_vRotationDirection{0, 0, 0};
    // Degrees per second.
    float m_fSpeed = 0;
    engine::Space m_eRelativeTo = engine::Space::Self;

protected:
    void OnCreate() override {}
    void OnFirstFrame() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnFrame() override;

    void Turn(float fDegrees);
};

// Turns about m_fPeriodDegrees, rests m_fPauseDuration, and again; optionally plays its
// particle effects only while turning.
class PeriodicContinuosRotation : public ContinuosRotation {
public:
    bool IsMoving() const { return m_bMoving; }

    // ---- authored ----
    float m_fPeriodDegrees = 360;
    float m_fPauseDuration = 0;
    bool m_bManageParticles = false;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void StartMoving();
    void StopMoving();

    bool m_bMoving = false;
    float m_fElapsedTime = 0;
    float m_fPeriodDuration = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> m_akFXs;
};

// For objects whose clip animation writes the rotation every frame: after all other steps it
// turns the object by the whole accumulated angle on top of that pose (on an object nothing
// else turns, the turns therefore add up from frame to frame).
class LateContinuosRotation : public ContinuosRotation {
public:
    float Angle() const { return m_fAngle; }

protected:
    void OnFrame() override {}
    void OnLateFrame() override;

private:
    float m_fAngle = 0;
};

// Circles a centre point: placed at a random point of the sphere of its radius when created.
class ContinuosRotationAround : public engine::Component {
public:
    void Setup(engine::Vector3 vCenter, engine::Vector3 vAxis, float fRadius, float fAngleSpeed);

    engine::Vector3 Center() const { return m_vCenter; }
    engine::Vector3 Direction() const { return m_vDirection; }
    float Radius() const { return m_fRadius; }
    float Angle() const { return m_fAngle; }

    // ---- authored ----
    engine::Vector3 m_vCenter{0, 0, 0};
    engine::Vector3 m_vDirection{0, 0, 0};
    float m_fRadius = 1;
    // Degrees per second.
    float m_fAngle = 1;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace calyx
