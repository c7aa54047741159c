#pragma once
// Rotation damping; kept for completeness of the toolkit, the game itself does not call it.

#include "engine/math/Math.h"

namespace calyx {

class QuaternionUtils {
public:
    // Damps each Euler angle of qCurrent toward qTarget's along the shorter way round,
    // continuing from vVelocity (degrees per second per axis), which receives the new
    // velocities. fDeltaTime is the step, normally the frame's scaled delta.
    static engine::Quaternion SmoothDamp(engine::Quaternion qCurrent, engine::Quaternion qTarget,
                                         engine::Vector3& vVelocity, float fSmoothTime, float fDeltaTime);

    // Critically damped step of one angle in degrees toward a target, wrapping at 360.
    static float SmoothDampAngle(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime,
                                 float fDeltaTime);
};

}  // namespace calyx
