#include "framework/calyx/math/Damping.h"

#include <algorithm>

namespace calyx {

float SmoothDamp(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime, float fDelta) {
    fSmoothTime = std::max(0.0001f, fSmoothTime);
    const float omega = 2.0f / fSmoothTime;
    const float x = omega * fDelta;
    // A Pade-style approximation of exp(-x), stable for any step.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = fCurrent - fTarget;
    const float temp = (fVelocity + omega * change) * fDelta;
    fVelocity = (fVelocity - omega * temp) * k;
    float out = fTarget + (change + temp) * k;
    if ((fTarget - fCurrent > 0.0f) == (out > fTarget)) {
        out = fTarget;
        fVelocity = 0;
    }
    return out;
}

}  // namespace calyx
