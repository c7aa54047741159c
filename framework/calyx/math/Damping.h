#pragma once
// A critically damped spring step toward a target, never past it: the smooth follow of UI
// slides, angles and floating labels. fVelocity carries over between steps.

namespace calyx {

float SmoothDamp(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime, float fDelta);

}  // namespace calyx
