#include "framework/calyx/math/QuaternionUtils.h"

#include "framework/calyx/math/Damping.h"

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

// The spring without angle wrapping; a step of no time changes nothing.
float SmoothDampValue(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime, float fDeltaTime) {
    if (fDeltaTime <= 0.0f) return fCurrent;
    return SmoothDamp(fCurrent, fTarget, fVelocity, fSmoothTime, fDeltaTime);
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
