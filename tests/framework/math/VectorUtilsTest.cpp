#include "framework/calyx/math/VectorUtils.h"

#include <cmath>

#include <gtest/gtest.h>

#include "framework/calyx/math/QuaternionUtils.h"
#include "framework/calyx/math/Utils2D.h"

namespace calyx {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(VectorUtilsSegments, ProjectionIsClampedToTheSegment) {
    Vector3 a{1, 1, 0}, e{5, 1, 0};
    ExpectNear(VectorUtils::ProjectPointLine({3, 4, 0}, a, e), {3, 1, 0});
    ExpectNear(VectorUtils::ProjectPointLine({9, 4, 0}, a, e), e);
    ExpectNear(VectorUtils::ProjectPointLine({-2, 0, 0}, a, e), a);
    ExpectNear(VectorUtils::ProjectPointLine({7, 7, 7}, a, a), a);

    EXPECT_NEAR(VectorUtils::DistancePointLine({3, 4, 0}, a, e), 3.0f, 1e-5f);
    // Beyond the end: the distance to the end point, not to the infinite line.
    EXPECT_NEAR(VectorUtils::DistancePointLine({8, 5, 0}, a, e), 5.0f, 1e-5f);
}

TEST(VectorUtilsSegments, SegmentToPointDistanceComparesOnlyX) {
    Vector2 d;
    EXPECT_TRUE(VectorUtils::SegmentToPointDistance({0, 0}, {4, 0}, {1, 3}, d));
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.y, 3.0f);
    // Reversed order of the ends gives the same answer.
    EXPECT_TRUE(VectorUtils::SegmentToPointDistance({4, 0}, {0, 0}, {1, 3}, d));
    // Projection past the end: false, distance still to the line's projection.
    EXPECT_FALSE(VectorUtils::SegmentToPointDistance({0, 0}, {4, 0}, {6, -2}, d));
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.y, 2.0f);
    // Diagonal segment: the foot of (0, 2) on y = x is (1, 1).
    EXPECT_TRUE(VectorUtils::SegmentToPointDistance({0, 0}, {2, 2}, {0, 2}, d));
    EXPECT_FLOAT_EQ(d.x, 1.0f);
    EXPECT_FLOAT_EQ(d.y, 1.0f);
    // A vertical segment never counts as containing the projection.
    EXPECT_FALSE(VectorUtils::SegmentToPointDistance({1, 0}, {1, 4}, {3, 2}, d));
    EXPECT_FLOAT_EQ(d.x, 2.0f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
}

TEST(VectorUtilsSegments, CollapsedSegmentMeasuresToItsPoint) {
    Vector2 d{-1, -1};
    EXPECT_FALSE(VectorUtils::SegmentToPointDistance({2, 3}, {2, 3}, {5, -1}, d));
    EXPECT_FLOAT_EQ(d.x, 3.0f);
    EXPECT_FLOAT_EQ(d.y, 4.0f);
    Vector2 l = VectorUtils::LineToPointDistance({2, 3}, {2, 3}, {5, -1});
    EXPECT_FLOAT_EQ(l.x, 3.0f);
    EXPECT_FLOAT_EQ(l.y, 4.0f);
}

TEST(VectorUtilsSegments, LineToPointDistanceUsesTheInfiniteLine) {
    Vector2 l = VectorUtils::LineToPointDistance({0, 0}, {1, 0}, {10, -3});
    EXPECT_FLOAT_EQ(l.x, 0.0f);
    EXPECT_FLOAT_EQ(l.y, 3.0f);
}

TEST(VectorUtilsAngles, SignedAngleIsNegativeUnlessTowardsCrossOfUpAndOld) {
    Vector3 up = Vector3::Forward();
    Vector3 old = Vector3::Right();
    // cross(forward, right) = up in these axes.
    EXPECT_NEAR(VectorUtils::Angle(old, up, Vector3{1, 1, 0}), 45.0f, 1e-4f);
    EXPECT_NEAR(VectorUtils::Angle(old, up, Vector3{1, -1, 0}), -45.0f, 1e-4f);
    // Straight back is perpendicular to cross(up, old): counted as negative.
    EXPECT_NEAR(VectorUtils::Angle(old, up, Vector3{-1, 0, 0}), -180.0f, 1e-4f);
}

TEST(VectorUtilsAngles, ThresholdIsHalvedInWholeDegrees) {
    auto dirAt = [](double deg) {
        double r = deg * 3.14159265358979323846 / 180.0;
        return Vector3{static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r)), 0};
    };
    EXPECT_TRUE(VectorUtils::IsAngleWithinThreshold(Vector3::Right(), dirAt(22.0), 45));
    EXPECT_TRUE(VectorUtils::IsAngleWithinThreshold(Vector3::Right(), Vector3::Right(), 45));
    EXPECT_FALSE(VectorUtils::IsAngleWithinThreshold(Vector3::Right(), dirAt(22.5), 45));
    EXPECT_FALSE(VectorUtils::IsAngleWithinThreshold(Vector3::Right(), dirAt(22.1), 45));
    EXPECT_TRUE(VectorUtils::IsAngleWithinThreshold(Vector3::Right(), dirAt(22.4), 46));
}

TEST(VectorUtilsRotation, RotatesAroundThePivot) {
    ExpectNear(VectorUtils::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, Vector3{0, 0, 90}), {1, 2, 0});
    ExpectNear(VectorUtils::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, Quaternion::AngleAxis(180, Vector3::Forward())),
               {0, 1, 0});
}

TEST(Utils2DTest, ScreenHelpersUseTheGivenSize) {
    Utils2D::ScreenSize s{300, 400};
    EXPECT_FLOAT_EQ(Utils2D::ScreenDiagonalSize(s), 500.0f);
    EXPECT_FLOAT_EQ(Utils2D::ScreenDiagonalSize(s, 0.1f), 50.0f);
    EXPECT_EQ(Utils2D::NormalizedRectangleToScreenDimensions(s, {0.5f, 0.25f, 0.1f, 0.5f}),
              (Utils2D::Rect{150, 100, 30, 200}));
    EXPECT_EQ(Utils2D::NormalizedSquareToScreenDimensions(s, 0.2f), (Utils2D::Rect{0, 0, 100, 100}));
    EXPECT_EQ(Utils2D::SwitchScreenY(s, {10, 30}), (Vector2{10, 370}));
    EXPECT_EQ(Utils2D::ScreenNormalize(s, Vector2{150, 100}), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(Utils2D::ScreenNormalize(s, Vector3{150, 100, 7}), (Vector3{0.5f, 0.25f, 7}));

    struct FakeScreen {
        int Width() const { return 1920; }
        int Height() const { return 1080; }
    };
    auto f = Utils2D::ScreenSize::Of(FakeScreen{});
    EXPECT_FLOAT_EQ(f.Width, 1920);
    EXPECT_FLOAT_EQ(f.Height, 1080);
}

TEST(QuaternionUtilsTest, SmoothDampConvergesTheShortWayWithoutOvershoot) {
    float v = 0;
    float a = 350;
    float prev = a;
    for (int i = 0; i < 240; ++i) {
        a = QuaternionUtils::SmoothDampAngle(a, 10, v, 0.2f, 1.0f / 60.0f);
        // Crosses 360 going up, never back down below the start.
        float unwrapped = a < 180 ? a + 360 : a;
        EXPECT_GE(unwrapped + 1e-3f, prev);
        EXPECT_LE(unwrapped, 370.0f + 1e-3f);
        prev = unwrapped;
    }
    EXPECT_NEAR(prev, 370.0f, 1e-2f);

    // A given starting velocity carries the first step further than starting at rest.
    float vRest = 0, vMoving = 100;
    float fRest = QuaternionUtils::SmoothDampAngle(0, 90, vRest, 0.5f, 0.1f);
    float fMoving = QuaternionUtils::SmoothDampAngle(0, 90, vMoving, 0.5f, 0.1f);
    EXPECT_GT(fMoving, fRest);

    Vector3 vel{};
    Quaternion q = Quaternion::Euler(0, 0, 0);
    Quaternion target = Quaternion::Euler(0, 0, 90);
    for (int i = 0; i < 600; ++i) q = QuaternionUtils::SmoothDamp(q, target, vel, 0.1f, 1.0f / 60.0f);
    EXPECT_LT(Quaternion::Angle(q, target), 0.1f);
    EXPECT_NEAR(vel.z, 0.0f, 0.1f);
}

}  // namespace
}  // namespace calyx
