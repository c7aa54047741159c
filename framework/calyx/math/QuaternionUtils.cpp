#include "framework/calyx/math/QuaternionUtils.h"

#include <algorithm>
#include <cmath>

namespace calyx {

namespace {

// Signed shortest difference b - a in (-180, 180].
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Critically damped spring toward fTarget (no angle wrapping).
float SmoothDampValue(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime, float fDeltaTime) {
    fSmoothTime = std::max(0.0001f, fSmoothTime);
    if (fDeltaTime <= 0.0f) return fCurrent;
    float fOmega = 2.0f / fSmoothTime;
    float x = fOmega * fDeltaTime;
    // Pade-style approximation of exp(-x); stable for any step.
    float fDecay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float fOffset = fCurrent - fTarget;
    float fTemp = (fVelocity + fOmega * fOffset) * fDeltaTime;
    fVelocity = (fVelocity - fOmega * fTemp) * fDecay;
    float fResult = fTarget + (fOffset + fTemp) * fDecay;
    // Never overshoot: landing past the target stops there.
    if ((fTarget - fCurrent > 0.0f) == (fResult > fTarget)) {
        fResult = fTarget;
        fVelocity = (fResult - fTarget) / fDeltaTime;
    }
    return fResult;
}

}  // namespace

float QuaternionUtils::SmoothDampAngle(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime,
                                       float fDeltaTime) {
    float fNearTarget = fCurrent + DeltaAngle(fCurrent, fTarget);
    return SmoothDampValue(fCurrent, fNearTarget, fVelocity, fSmoothTime, fDeltaTime);
}

engine::Quaternion QuaternionUtils::SmoothDamp(engine::Quaternion qCurrent, engine::Quaternion qTarget,
                                               engine::Vector3& vVelocity, float fSmoothTime, float fDeltaTime) {
    engine::Vector3 vFrom = qCurrent.EulerAngles();
    engine::Vector3 vTo = qTarget.EulerAngles();
    engine::Vector3 vDamped{SmoothDampAngle(vFrom.x, vTo.x, vVelocity.x, fSmoothTime, fDeltaTime),
                            SmoothDampAngle(vFrom.y, vTo.y, vVelocity.y, fSmoothTime, fDeltaTime),
                            SmoothDampAngle(vFrom.z, vTo.z, vVelocity.z, fSmoothTime, fDeltaTime)};
    return engine::Quaternion::Euler(vDamped);
}

}  // namespace calyx
