#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"

using namespace engine;

namespace {

TEST(AnimationCurve, EvaluatesAtKeysAndBetweenThem) {
    // A hump: leaves 0 with slope 1 and arrives back at 0 with slope -1.
    AnimationCurve hump{Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)};
    AnimationCurve step{Keyframe(0, 1, 0, kStepTangent), Keyframe(1, 5)};
    AnimationCurve three{Keyframe(0, 0, 0, 2), Keyframe(1, 2, 2, 0), Keyframe(3, 2)};
    AnimationCurve offset = AnimationCurve::Linear(2, 10, 4, 20);
    struct Case {
        const char* name;
        AnimationCurve curve;
        float t, expected;
    } cases[] = {
        {"linear start", AnimationCurve::Linear(0, 0, 1, 10), 0, 0},
        {"linear middle", AnimationCurve::Linear(0, 0, 1, 10), 0.5f, 5},
        {"linear quarter", AnimationCurve::Linear(0, 0, 1, 10), 0.25f, 2.5f},
        {"linear end", AnimationCurve::Linear(0, 0, 1, 10), 1, 10},
        {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease quarter (flat tangents)", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 2, 7), 1.3f, 7},
        {"tangents shape the middle", hump, 0.5f, 0.25f},
        {"tangents at a key", hump, 1, 0},
        {"step holds the left value", step, 0.99f, 1},
        {"step reaches the right key", step, 1, 5},
        {"middle key exactly", three, 1, 2},
        {"second segment flat", three, 2, 2},
        {"first segment straight with matching slopes", three, 0.5f, 1},
        {"curve starting late", offset, 3, 15},
        {"before a late start clamps", offset, 0, 10},
        {"empty curve", AnimationCurve(), 5, 0},
        {"single key everywhere", AnimationCurve{Keyframe(3, 4)}, -10, 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);  // v = 2t on [0, 2]
    struct Case {
        WrapMode mode;
        float t, expected;
    } cases[] = {
        {WrapMode::Clamp, -1, 0},       {WrapMode::Clamp, 3, 4},         {WrapMode::Loop, 3, 2},
        {WrapMode::Loop, 4.5f, 1},      {WrapMode::Loop, -0.5f, 3},      {WrapMode::PingPong, 2.5f, 3},
        {WrapMode::PingPong, 3.5f, 1},  {WrapMode::PingPong, 4.5f, 1},   {WrapMode::PingPong, -0.5f, 1},
        {WrapMode::PingPong, -2.5f, 3},
    };
    for (const Case& c : cases) {
        curve.SetWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode) << " t " << c.t;
    }
    // Pre and post modes are separate.
    curve.SetPreWrapMode(WrapMode::Clamp);
    curve.SetPostWrapMode(WrapMode::Loop);
    EXPECT_EQ(curve.Evaluate(-1), 0);
    EXPECT_NEAR(curve.Evaluate(2.5f), 1, 1e-5f);

    AnimationCurve late = AnimationCurve::Linear(1, 0, 3, 4);
    late.SetWrapMode(WrapMode::Loop);
    EXPECT_NEAR(late.Evaluate(4), 2, 1e-5f);  // loops over [1, 3], not [0, 3]
}

TEST(AnimationCurve, KeysStayOrderedAndUnique) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 20), 2);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // a key already sits there
    EXPECT_EQ(c.Duration(), 2);
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_EQ(c.Keys().front().time, 1);
    EXPECT_EQ(c.Keys().back().value, 30);
    c.RemoveKey(5);  // ignored
    EXPECT_EQ(c.Length(), 3);

    AnimationCurve unsorted({Keyframe(2, 1), Keyframe(0, 5), Keyframe(2, 9)});
    ASSERT_EQ(unsorted.Length(), 2);
    EXPECT_EQ(unsorted.Keys()[1].value, 1);  // of equal times the first stays
}

TEST(AnimationCurve, TangentHelpers) {
    AnimationCurve c{Keyframe(0, 0), Keyframe(1, 2), Keyframe(2, 2)};
    EXPECT_NEAR(c.Evaluate(0.5f), 1, 1e-5f);  // flat tangents: symmetric ease
    EXPECT_NEAR(c.Evaluate(0.25f), 2 * 0.15625f, 1e-5f);
    c.SetLinearTangents();
    EXPECT_NEAR(c.Evaluate(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.5f), 2, 1e-5f);
    c.SetSmoothTangents();
    EXPECT_NEAR(c.Keys()[1].inTangent, 1, 1e-5f);  // (2 - 0) / (2 - 0)
    EXPECT_NEAR(c.Keys()[1].outTangent, 1, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1), 2, 1e-5f);
    EXPECT_GT(c.Evaluate(1.5f), 2);  // smooth overshoots a plateau that follows a rise
}

TEST(Gradient, EvaluatesColourAndAlphaKeysApart) {
    Gradient g({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 0.5f}, {0, 1}});
    struct Case {
        float t;
        Color expected;
    } cases[] = {
        {0, {1, 0, 0, 1}},      {0.25f, {0.75f, 0, 0.25f, 0.5f}}, {0.5f, {0.5f, 0, 0.5f, 0}},
        {1, {0, 0, 1, 0}},      {-3, {1, 0, 0, 1}},                {7, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        Color v = g.Evaluate(c.t);
        EXPECT_NEAR(v.r, c.expected.r, 1e-5f) << c.t;
        EXPECT_NEAR(v.g, c.expected.g, 1e-5f) << c.t;
        EXPECT_NEAR(v.b, c.expected.b, 1e-5f) << c.t;
        EXPECT_NEAR(v.a, c.expected.a, 1e-5f) << c.t;
    }
}

TEST(Gradient, KeysInsideTheRangeFixedModeAndDefaults) {
    // Keys authored out of order and not at the ends: the end values hold outside them.
    Gradient g({{Color(0, 1, 0), 0.8f}, {Color(0, 0, 0), 0.2f}}, {});
    EXPECT_EQ(g.Evaluate(0.1f), Color(0, 0, 0, 1));
    EXPECT_NEAR(g.Evaluate(0.5f).g, 0.5f, 1e-5f);
    EXPECT_EQ(g.Evaluate(0.9f), Color(0, 1, 0, 1));
    g.SetMode(GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(0.8f), Color(0, 1, 0, 1));
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    Color half = Gradient::TwoColors(Color(0, 0, 0, 0), Color(1, 1, 1, 1)).Evaluate(0.5f);
    EXPECT_NEAR(half.a, 0.5f, 1e-5f);
    EXPECT_NEAR(half.r, 0.5f, 1e-5f);
}

}  // namespace
