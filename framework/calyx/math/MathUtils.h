#pragma once
// Easing curves and the small scalar helpers the UI movements and scroll centring share.
// Everything is 32-bit float and stateless.

#include <cstdint>

namespace calyx {

enum class eEase : std::int32_t {
    Linear = 0,
    SineIn,
    SineOut,
    SineInOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    COUNT
};

class MathUtils {
public:
    static constexpr float mk_fHalfPI = 1.5707964f;
    static constexpr float mk_fPI = 3.1415927f;

    // fFinal is the change added to fStartValue, not the end value. Only the polynomial
    // curves are dispatched; Linear, Sine, Expo and anything unknown run linear.
    static float Ease(eEase eType, float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseNomalized(eEase eType, float fTime, float fDuration);

    static float EaseLinear(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInSine(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseOutSine(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInOutSine(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInQuad(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseOutQuad(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInOutQuad(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInCubic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseOutCubic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInOutCubic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInQuartic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseOutQuartic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInOutQuartic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInQuintic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseOutQuintic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInOutQuintic(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInExpo(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseOutExpo(float fTime, float fStartValue, float fFinal, float fDuration);
    static float EaseInOutExpo(float fTime, float fStartValue, float fFinal, float fDuration);

    static float EaseLinearNomalized(float fTime, float fDuration);
    static float EaseInSineNomalized(float fTime, float fDuration);
    static float EaseOutSineNomalized(float fTime, float fDuration);
    static float EaseInOutSineNomalized(float fTime, float fDuration);
    static float EaseInQuadNomalized(float fTime, float fDuration);
    static float EaseOutQuadNomalized(float fTime, float fDuration);
    static float EaseInOutQuadNomalized(float fTime, float fDuration);
    static float EaseInCubicNomalized(float fTime, float fDuration);
    static float EaseOutCubicNomalized(float fTime, float fDuration);
    static float EaseInOutCubicNomalized(float fTime, float fDuration);
    static float EaseInQuarticNomalized(float fTime, float fDuration);
    static float EaseOutQuarticNomalized(float fTime, float fDuration);
    static float EaseInOutQuarticNomalized(float fTime, float fDuration);
    static float EaseInQuinticNomalized(float fTime, float fDuration);
    static float EaseOutQuinticNomalized(float fTime, float fDuration);
    static float EaseInOutQuinticNomalized(float fTime, float fDuration);
    static float EaseInExpoNomalized(float fTime, float fDuration);
    static float EaseOutExpoNomalized(float fTime, float fDuration);
    static float EaseInOutExpoNomalized(float fTime, float fDuration);

    // Clamp with the upper bound first: max(min(value, max), min).
    static float LimitValueInRange(float fValue, float fMax, float fMin);
    // Magnitude clamped to fRange, sign kept (zero counts as positive).
    static float LimitValueInRange(float fValue, float fRange);
    // Both bounds excluded.
    static bool IsValueInRange(float fValue, float fMin, float fMax);
    // Rounds to uDecimals places; exact halves go to the even neighbour.
    static float Roundf(float fValue, unsigned int uDecimals);
    static float Remap(float fValue, float fFrom1, float fTo1, float fFrom2, float fTo2);
    // Any angle in degrees folded into [0, 360).
    static float ClampAngle(float fDegrees);
};

}  // namespace calyx
