#include "framework/calyx/math/MathUtils.h"

#include <cmath>

namespace calyx {

namespace {

float Pow2(float x) { return x * x; }
float Pow3(float x) { return x * x * x; }
float Pow4(float x) { return Pow2(Pow2(x)); }
float Pow5(float x) { return Pow4(x) * x; }

}  // namespace

float MathUtils::Ease(eEase eType, float t, float b, float c, float d) {
    switch (eType) {
        case eEase::QuadraticIn: return EaseInQuad(t, b, c, d);
        case eEase::QuadraticOut: return EaseOutQuad(t, b, c, d);
        case eEase::QuadraticInOut: return EaseInOutQuad(t, b, c, d);
        case eEase::CubicIn: return EaseInCubic(t, b, c, d);
        case eEase::CubicOut: return EaseOutCubic(t, b, c, d);
        case eEase::CubicInOut: return EaseInOutCubic(t, b, c, d);
        case eEase::QuarticIn: return EaseInQuartic(t, b, c, d);
        case eEase::QuarticOut: return EaseOutQuartic(t, b, c, d);
        case eEase::QuarticInOut: return EaseInOutQuartic(t, b, c, d);
        case eEase::QuinticIn: return EaseInQuintic(t, b, c, d);
        case eEase::QuinticOut: return EaseOutQuintic(t, b, c, d);
        case eEase::QuinticInOut: return EaseInOutQuintic(t, b, c, d);
        default: return EaseLinear(t, b, c, d);
    }
}

float MathUtils::EaseNomalized(eEase eType, float t, float d) { return Ease(eType, t, 0.0f, 1.0f, d); }

float MathUtils::EaseLinear(float t, float b, float c, float d) { return c * t / d + b; }

float MathUtils::EaseInSine(float t, float b, float c, float d) {
    return c - c * std::cos(t / d * mk_fHalfPI) + b;
}

float MathUtils::EaseOutSine(float t, float b, float c, float d) {
    return c * std::sin(t / d * mk_fHalfPI) + b;
}

float MathUtils::EaseInOutSine(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * std::sin(u * mk_fHalfPI) + b;
    return -c / 2.0f * (std::cos((u - 1.0f) * mk_fHalfPI) - 2.0f) + b;
}

float MathUtils::EaseInQuad(float t, float b, float c, float d) { return c * Pow2(t / d) + b; }

float MathUtils::EaseOutQuad(float t, float b, float c, float d) {
    float s = t / d;
    return -c * s * (s - 2.0f) + b;
}

float MathUtils::EaseInOutQuad(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * Pow2(u) + b;
    return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
}

float MathUtils::EaseInCubic(float t, float b, float c, float d) { return c * Pow3(t / d) + b; }

float MathUtils::EaseOutCubic(float t, float b, float c, float d) {
    return c * (Pow3(t / d - 1.0f) + 1.0f) + b;
}

float MathUtils::EaseInOutCubic(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * Pow3(u) + b;
    return c / 2.0f * (Pow3(u - 2.0f) + 2.0f) + b;
}

float MathUtils::EaseInQuartic(float t, float b, float c, float d) { return c * Pow4(t / d) + b; }

float MathUtils::EaseOutQuartic(float t, float b, float c, float d) {
    return -c * (Pow4(t / d - 1.0f) - 1.0f) + b;
}

float MathUtils::EaseInOutQuartic(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * Pow4(u) + b;
    return -c / 2.0f * (Pow4(u - 2.0f) - 2.0f) + b;
}

float MathUtils::EaseInQuintic(float t, float b, float c, float d) { return c * Pow5(t / d) + b; }

float MathUtils::EaseOutQuintic(float t, float b, float c, float d) {
    return c * (Pow5(t / d - 1.0f) + 1.0f) + b;
}

float MathUtils::EaseInOutQuintic(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * Pow5(u) + b;
    return c / 2.0f * (Pow5(u - 2.0f) + 2.0f) + b;
}

float MathUtils::EaseInExpo(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    return c * std::exp2(10.0f * (t / d - 1.0f)) + b;
}

float MathUtils::EaseOutExpo(float t, float b, float c, float d) {
    if (t == d) return b + c;
    return c * (1.0f - std::exp2(-10.0f * t / d)) + b;
}

float MathUtils::EaseInOutExpo(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t == d) return b + c;
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * std::exp2(10.0f * (u - 1.0f)) + b;
    return c / 2.0f * (2.0f - std::exp2(-10.0f * (u - 1.0f))) + b;
}

float MathUtils::EaseLinearNomalized(float t, float d) { return EaseLinear(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInSineNomalized(float t, float d) { return EaseInSine(t, 0.0f, 1.0f, d); }
float MathUtils::EaseOutSineNomalized(float t, float d) { return EaseOutSine(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInOutSineNomalized(float t, float d) { return EaseInOutSine(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInQuadNomalized(float t, float d) { return EaseInQuad(t, 0.0f, 1.0f, d); }
float MathUtils::EaseOutQuadNomalized(float t, float d) { return EaseOutQuad(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInOutQuadNomalized(float t, float d) { return EaseInOutQuad(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInCubicNomalized(float t, float d) { return EaseInCubic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseOutCubicNomalized(float t, float d) { return EaseOutCubic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInOutCubicNomalized(float t, float d) { return EaseInOutCubic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInQuarticNomalized(float t, float d) { return EaseInQuartic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseOutQuarticNomalized(float t, float d) { return EaseOutQuartic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInOutQuarticNomalized(float t, float d) { return EaseInOutQuartic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInQuinticNomalized(float t, float d) { return EaseInQuintic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseOutQuinticNomalized(float t, float d) { return EaseOutQuintic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInOutQuinticNomalized(float t, float d) { return EaseInOutQuintic(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInExpoNomalized(float t, float d) { return EaseInExpo(t, 0.0f, 1.0f, d); }
float MathUtils::EaseOutExpoNomalized(float t, float d) { return EaseOutExpo(t, 0.0f, 1.0f, d); }
float MathUtils::EaseInOutExpoNomalized(float t, float d) { return EaseInOutExpo(t, 0.0f, 1.0f, d); }

float MathUtils::LimitValueInRange(float fValue, float fMax, float fMin) {
    float v = fValue < fMax ? fValue : fMax;
    return v > fMin ? v : fMin;
}

float MathUtils::LimitValueInRange(float fValue, float fRange) {
    float fSign = fValue >= 0.0f ? 1.0f : -1.0f;
    float fAbs = std::fabs(fValue);
    return fSign * (fAbs < fRange ? fAbs : fRange);
}

bool MathUtils::IsValueInRange(float fValue, float fMin, float fMax) { return fMin < fValue && fValue < fMax; }

float MathUtils::Roundf(float fValue, unsigned int uDecimals) {
    float fScale = 1.0f;
    for (unsigned int i = 0; i < uDecimals; ++i) fScale *= 10.0f;
    float x = fValue * fScale;
    // Banker's rounding done by hand so the result never depends on the FPU rounding mode.
    float fFloor = std::floor(x);
    float fDiff = x - fFloor;
    float r = fFloor;
    if (fDiff > 0.5f || (fDiff == 0.5f && std::fmod(fFloor, 2.0f) != 0.0f)) r = fFloor + 1.0f;
    return r / fScale;
}

float MathUtils::Remap(float fValue, float fFrom1, float fTo1, float fFrom2, float fTo2) {
    return (fValue - fFrom1) / (fTo1 - fFrom1) * (fTo2 - fFrom2) + fFrom2;
}

float MathUtils::ClampAngle(float fDegrees) {
    float r = fDegrees - std::ceil(fDegrees / 360.0f) * 360.0f;
    if (r < 0.0f) r += 360.0f;
    return r;
}

}  // namespace calyx
