#include "framework/calyx/math/MathUtils.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace calyx {
namespace {

using Curve = float (*)(float, float, float, float);

constexpr eEase kNone = static_cast<eEase>(-99);

struct NamedCurve {
    const char* name;
    Curve fn;
    eEase dispatchedAs;  // the enum value that Ease() maps to this formula, kNone if none
};

const std::vector<NamedCurve>& AllCurves() {
    static const std::vector<NamedCurve> curves = {
        {"Linear", &MathUtils::EaseLinear, kNone},
        {"InSine", &MathUtils::EaseInSine, kNone},
        {"OutSine", &MathUtils::EaseOutSine, kNone},
        {"InOutSine", &MathUtils::EaseInOutSine, kNone},
        {"InQuad", &MathUtils::EaseInQuad, eEase::QuadraticIn},
        {"OutQuad", &MathUtils::EaseOutQuad, eEase::QuadraticOut},
        {"InOutQuad", &MathUtils::EaseInOutQuad, eEase::QuadraticInOut},
        {"InCubic", &MathUtils::EaseInCubic, eEase::CubicIn},
        {"OutCubic", &MathUtils::EaseOutCubic, eEase::CubicOut},
        {"InOutCubic", &MathUtils::EaseInOutCubic, eEase::CubicInOut},
        {"InQuartic", &MathUtils::EaseInQuartic, eEase::QuarticIn},
        {"OutQuartic", &MathUtils::EaseOutQuartic, eEase::QuarticOut},
        {"InOutQuartic", &MathUtils::EaseInOutQuartic, eEase::QuarticInOut},
        {"InQuintic", &MathUtils::EaseInQuintic, eEase::QuinticIn},
        {"OutQuintic", &MathUtils::EaseOutQuintic, eEase::QuinticOut},
        {"InOutQuintic", &MathUtils::EaseInOutQuintic, eEase::QuinticInOut},
        {"InExpo", &MathUtils::EaseInExpo, kNone},
        {"OutExpo", &MathUtils::EaseOutExpo, kNone},
        {"InOutExpo", &MathUtils::EaseInOutExpo, kNone},
    };
    return curves;
}

TEST(EaseCurves, EveryCurveRunsFromStartToStartPlusChange) {
    const float b = 3.0f, c = -7.5f, d = 1.6f;
    for (const auto& curve : AllCurves()) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(curve.fn(0.0f, b, c, d), b, 1e-5f);
        EXPECT_NEAR(curve.fn(d, b, c, d), b + c, 1e-5f);
    }
}

TEST(EaseCurves, InOutCurvesPassTheMidpointAtHalfTime) {
    for (Curve fn : {&MathUtils::EaseInOutSine, &MathUtils::EaseInOutQuad, &MathUtils::EaseInOutCubic,
                     &MathUtils::EaseInOutQuartic, &MathUtils::EaseInOutQuintic, &MathUtils::EaseInOutExpo})
        EXPECT_NEAR(fn(1.0f, 10.0f, 4.0f, 2.0f), 12.0f, 1e-5f);
}

TEST(EaseCurves, KnownValues) {
    EXPECT_FLOAT_EQ(MathUtils::Ease(eEase::QuadraticIn, 1, 10, 20, 2), 15.0f);
    EXPECT_FLOAT_EQ(MathUtils::Ease(eEase::QuinticInOut, 1, 0, 1, 2), 0.5f);
    EXPECT_FLOAT_EQ(MathUtils::Ease(eEase::QuinticInOut, 2, 0, 1, 2), 1.0f);
    EXPECT_NEAR(MathUtils::EaseInSine(1, 0, 1, 2), 1.0f - std::cos(MathUtils::mk_fPI / 4.0f), 1e-6f);
    EXPECT_NEAR(MathUtils::EaseInSine(1, 0, 1, 2), 0.2929f, 1e-4f);
    // The sine in-out is fast at the ends: a quarter of the time covers more than a quarter.
    EXPECT_GT(MathUtils::EaseInOutSineNomalized(0.25f, 1.0f), 0.25f);
    // No clamping outside [0, d].
    EXPECT_FLOAT_EQ(MathUtils::EaseLinear(3, 0, 1, 2), 1.5f);
    EXPECT_FLOAT_EQ(MathUtils::EaseInQuadNomalized(4, 2), 4.0f);
}

TEST(EaseCurves, ExpoEndsAreExact) {
    const float b = 0.1f, c = 0.7f, d = 0.3f;
    EXPECT_EQ(MathUtils::EaseInExpo(0, b, c, d), b);
    EXPECT_EQ(MathUtils::EaseOutExpo(d, b, c, d), b + c);
    EXPECT_EQ(MathUtils::EaseInOutExpo(0, b, c, d), b);
    EXPECT_EQ(MathUtils::EaseInOutExpo(d, b, c, d), b + c);
    // The raw formula would miss the ends by 2^-10.
    EXPECT_NEAR(MathUtils::EaseInExpoNomalized(d / 2, d), std::exp2(-5.0f), 1e-6f);
}

TEST(EaseDispatch, OnlyPolynomialCurvesAreDispatchedTheRestIsLinear) {
    const float t = 0.7f, b = 2.0f, c = 5.0f, d = 1.3f;
    const float linear = MathUtils::EaseLinear(t, b, c, d);
    for (int e = -1; e <= static_cast<int>(eEase::COUNT) + 1; ++e) {
        SCOPED_TRACE(e);
        auto eType = static_cast<eEase>(e);
        float expected = linear;
        for (const auto& curve : AllCurves())
            if (curve.dispatchedAs == eType) expected = curve.fn(t, b, c, d);
        EXPECT_FLOAT_EQ(MathUtils::Ease(eType, t, b, c, d), expected);
        EXPECT_FLOAT_EQ(MathUtils::EaseNomalized(eType, t, d), MathUtils::Ease(eType, t, 0, 1, d));
    }
    EXPECT_FLOAT_EQ(MathUtils::Ease(eEase::SineIn, 1, 0, 1, 2), 0.5f);
    EXPECT_FLOAT_EQ(MathUtils::Ease(eEase::ExpoOut, 1, 0, 1, 2), 0.5f);
}

TEST(EaseCurves, NomalizedVariantsUseStartZeroAndChangeOne) {
    using Norm = float (*)(float, float);
    const std::vector<Norm> norms = {
        &MathUtils::EaseLinearNomalized,     &MathUtils::EaseInSineNomalized,
        &MathUtils::EaseOutSineNomalized,    &MathUtils::EaseInOutSineNomalized,
        &MathUtils::EaseInQuadNomalized,     &MathUtils::EaseOutQuadNomalized,
        &MathUtils::EaseInOutQuadNomalized,  &MathUtils::EaseInCubicNomalized,
        &MathUtils::EaseOutCubicNomalized,   &MathUtils::EaseInOutCubicNomalized,
        &MathUtils::EaseInQuarticNomalized,  &MathUtils::EaseOutQuarticNomalized,
        &MathUtils::EaseInOutQuarticNomalized, &MathUtils::EaseInQuinticNomalized,
        &MathUtils::EaseOutQuinticNomalized, &MathUtils::EaseInOutQuinticNomalized,
        &MathUtils::EaseInExpoNomalized,     &MathUtils::EaseOutExpoNomalized,
        &MathUtils::EaseInOutExpoNomalized,
    };
    ASSERT_EQ(norms.size(), AllCurves().size());
    for (std::size_t i = 0; i < norms.size(); ++i) {
        SCOPED_TRACE(AllCurves()[i].name);
        for (float t : {0.0f, 0.3f, 0.5f, 0.9f})
            EXPECT_FLOAT_EQ(norms[i](t, 0.9f), AllCurves()[i].fn(t, 0.0f, 1.0f, 0.9f));
    }
}

TEST(MathScalars, ClampAngleFoldsIntoFullTurn) {
    struct Case { float in, out; };
    for (Case k : {Case{-10, 350}, Case{720, 0}, Case{370, 10}, Case{0, 0}, Case{360, 0}, Case{359.5f, 359.5f},
                   Case{-370, 350}, Case{-720, 0}}) {
        SCOPED_TRACE(k.in);
        EXPECT_FLOAT_EQ(MathUtils::ClampAngle(k.in), k.out);
    }
}

TEST(MathScalars, RoundfSendsHalvesToEven) {
    struct Case { float in; unsigned dec; float out; };
    for (Case k : {Case{2.5f, 0, 2.0f}, Case{3.5f, 0, 4.0f}, Case{1.25f, 1, 1.2f}, Case{-2.5f, 0, -2.0f},
                   Case{-3.5f, 0, -4.0f}, Case{2.6f, 0, 3.0f}, Case{1.234f, 2, 1.23f}, Case{7.0f, 3, 7.0f}}) {
        SCOPED_TRACE(k.in);
        EXPECT_FLOAT_EQ(MathUtils::Roundf(k.in, k.dec), k.out);
    }
}

TEST(MathScalars, RangeHelpers) {
    EXPECT_FALSE(MathUtils::IsValueInRange(1, 1, 2));
    EXPECT_FALSE(MathUtils::IsValueInRange(2, 1, 2));
    EXPECT_TRUE(MathUtils::IsValueInRange(1.5f, 1, 2));

    // Upper bound first; with crossed bounds the lower one wins.
    EXPECT_FLOAT_EQ(MathUtils::LimitValueInRange(5, 3, 1), 3);
    EXPECT_FLOAT_EQ(MathUtils::LimitValueInRange(0, 3, 1), 1);
    EXPECT_FLOAT_EQ(MathUtils::LimitValueInRange(2, 1, 3), 3);

    EXPECT_FLOAT_EQ(MathUtils::LimitValueInRange(-5, 2), -2);
    EXPECT_FLOAT_EQ(MathUtils::LimitValueInRange(5, 2), 2);
    EXPECT_FLOAT_EQ(MathUtils::LimitValueInRange(-1, 2), -1);
    EXPECT_FALSE(std::signbit(MathUtils::LimitValueInRange(0, 2)));

    EXPECT_FLOAT_EQ(MathUtils::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathUtils::Remap(-5, 0, 10, 200, 100), 250);
}

TEST(MathScalars, PiConstantsAreTheFloatValues) {
    EXPECT_EQ(MathUtils::mk_fHalfPI, 1.5707964f);
    EXPECT_EQ(MathUtils::mk_fPI, 3.1415927f);
}

}  // namespace
}  // namespace calyx
