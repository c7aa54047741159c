// The wheel under a finger on the fixed clock: drags, taps, flings with friction and
// bounces, the rubber band beyond the range and its return, turns to an angle.

#include "game/menu/MenuSliceManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"

namespace duskmere {
namespace {

constexpr float kW = 1000, kH = 500;

struct Wheel : ::testing::Test {
    void SetUp() override {
        e.Screen().SetSize(static_cast<int>(kW), static_cast<int>(kH));
        e.SetInputSource(&input);
        engine::GameObject* o = e.CreateGameObject("Wheel");
        o->SetActive(false);
        wheel = o->AddComponent<MenuSliceManager>();
        o->SetActive(true);
        wheel->OnStartMovingSlices.Subscribe([this] { ++starts; });
        wheel->OnStopMovingSlices.Subscribe([this] { ++stops; });
    }
    void TearDown() override { e.SetInputSource(nullptr); }
    void Range(float min, float max, float start) {
        wheel->m_fMinAngle = min;
        wheel->m_fMaxAngle = max;
        wheel->m_fStartingAngle = start;
        wheel->Activate(true);
    }
    void Touch(engine::TouchPhase phase, float x, float y = kH / 2) {
        input.Push(engine::TouchEvent{0, phase, {x, y}});
        e.Step();
    }
    // Drags from x0 to x1 in equal steps over the frames, then lifts.
    void Drag(float x0, float x1, int frames, bool lift = true) {
        Touch(engine::TouchPhase::Began, x0);
        for (int f = 1; f <= frames; ++f) Touch(engine::TouchPhase::Moved, x0 + (x1 - x0) * static_cast<float>(f) / frames);
        if (lift) Touch(engine::TouchPhase::Ended, x1);
    }
    int StepUntilStopped(int limit = 1200) {
        int frames = 0;
        const int before = stops;
        while (stops == before && frames < limit) {
            e.Step();
            ++frames;
        }
        return frames;
    }

    engine::Engine e;
    engine::QueuedInput input;
    MenuSliceManager* wheel = nullptr;
    int starts = 0, stops = 0;
};

TEST_F(Wheel, ATapStopsWithoutStartingOrMoving) {
    Range(15, 175, 90);
    Touch(engine::TouchPhase::Began, 500);
    Touch(engine::TouchPhase::Moved, 505);  // half of the travel a drag needs
    Touch(engine::TouchPhase::Ended, 505);
    e.Step();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(wheel->CurrentAngle(), 90);
}

TEST_F(Wheel, OneScreenWidthToTheLeftTurnsAHundredDegrees) {
    Range(-1000, 1000, 0);
    Drag(1000, 0, 600, false);  // slowly, so the release does not fling
    EXPECT_NEAR(wheel->CurrentAngle(), 100, 1.5f);  // less the travel before the drag began
    Touch(engine::TouchPhase::Ended, 0);
    e.Step();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(wheel->IsSpinning()) << "a slow release stays where it is";
    EXPECT_GT(wheel->TickCount(), 0);
}

TEST_F(Wheel, AFlingSlowsDownAndBouncesOffTheBoundAtHalfSpeed) {
    Range(15, 175, 100);
    Drag(600, 400, 4);  // 20 degrees in 4 frames: 300 degrees a second
    ASSERT_TRUE(wheel->IsSpinning());
    EXPECT_GT(wheel->SpinSpeed(), 15);
    float lastSpeed = wheel->SpinSpeed();
    bool bounced = false;
    for (int f = 0; f < 600 && wheel->IsSpinning(); ++f) {
        e.Step();
        if (!bounced && wheel->BounceCount() == 1) {
            bounced = true;
            EXPECT_FLOAT_EQ(wheel->CurrentAngle(), 175);
            EXPECT_LT(wheel->SpinSpeed(), 0);
            // Half of the speed it hit the bound with (this frame's friction taken first).
            EXPECT_NEAR(-wheel->SpinSpeed(), 0.5f * lastSpeed, 0.1f * lastSpeed);
        }
        lastSpeed = std::fabs(wheel->SpinSpeed());
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(wheel->BounceCount(), 1);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_GE(wheel->CurrentAngle(), 15);
    EXPECT_LE(wheel->CurrentAngle(), 175);
}

TEST_F(Wheel, BeyondTheRangeItResistsAndReturnsWithAnEaseOut) {
    Range(15, 175, 15);
    wheel->m_fMinMoveAngleRatio = 10;
    // To the right lowers the angle; past the minimum every step meets more resistance.
    Drag(500, 700, 100, false);
    EXPECT_LT(wheel->CurrentAngle(), 15);
    EXPECT_GT(wheel->CurrentAngle(), 15 - 200.0f / kW * 100) << "the rubber band must slow the drag";
    const float beyond = 15 - wheel->CurrentAngle();
    Touch(engine::TouchPhase::Ended, 700);
    ASSERT_TRUE(wheel->IsGoingBackToValidAngle());
    const int frames = StepUntilStopped();
    EXPECT_FLOAT_EQ(wheel->CurrentAngle(), 15);
    EXPECT_NEAR(frames / 60.0f, beyond / 45.0f, 2.0f / 60.0f);
}

TEST_F(Wheel, ReleasedTenDegreesBeyondTheMinimumTakesTenFortyFifthsOfASecond) {
    Range(15, 175, 5);  // start beyond; the drag keeps it there
    wheel->m_fMinMoveAngleRatio = 0;
    wheel->m_fMaxDistanceForMinAngleRatio = 1;  // fully stiff this far out
    Drag(500, 520, 4, false);
    ASSERT_NEAR(wheel->CurrentAngle(), 5, 1e-4);
    Touch(engine::TouchPhase::Ended, 520);  // the return's first step runs in this frame
    ASSERT_TRUE(wheel->IsGoingBackToValidAngle());
    // Ease-out: more than half of the way in the first half of the time.
    const int half = static_cast<int>(std::round(10.0f / 45.0f * 60.0f / 2));
    e.Run(half - 1);
    EXPECT_GT(wheel->CurrentAngle(), 10);
    const int rest = StepUntilStopped();
    EXPECT_NEAR((half + rest) / 60.0f, 10.0f / 45.0f, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(wheel->CurrentAngle(), 15);
}

TEST_F(Wheel, SpinToAngleIsClampedAndTakesAtLeastHalfASecond) {
    struct Case {
        float from, to, expectedAngle, seconds;
    };
    for (const Case& c : {Case{90, 200, 175, 85.0f / 90.0f}, Case{90, 110, 110, 0.5f}, Case{30, 170, 170, 140.0f / 90.0f}}) {
        Range(15, 175, c.from);
        starts = stops = 0;
        wheel->SpinToAngle(c.to, true);
        EXPECT_EQ(starts, 1);
        const int frames = StepUntilStopped();
        EXPECT_FLOAT_EQ(wheel->CurrentAngle(), c.expectedAngle);
        EXPECT_NEAR(frames / 60.0f, c.seconds, 2.0f / 60.0f) << c.to;
        EXPECT_FALSE(wheel->IsSpinningToAngle());
    }
    wheel->SpinToAngle(60, false);
    EXPECT_FLOAT_EQ(wheel->CurrentAngle(), 60);
}

TEST_F(Wheel, TheTopStripNeitherGrabsNorStopsAFling) {
    Range(15, 175, 90);
    Touch(engine::TouchPhase::Began, 500, kH * 0.9f);
    Touch(engine::TouchPhase::Moved, 300, kH * 0.9f);
    Touch(engine::TouchPhase::Ended, 300, kH * 0.9f);
    EXPECT_FLOAT_EQ(wheel->CurrentAngle(), 90);
    EXPECT_FALSE(wheel->IsTouching());

    Drag(600, 560, 4);
    ASSERT_TRUE(wheel->IsSpinning());
    input.Push(engine::TouchEvent{1, engine::TouchPhase::Began, {500, kH * 0.95f}});
    e.Step();
    EXPECT_TRUE(wheel->IsSpinning()) << "a touch in the top strip does not catch the wheel";
    input.Push(engine::TouchEvent{1, engine::TouchPhase::Ended, {500, kH * 0.95f}});
    input.Push(engine::TouchEvent{2, engine::TouchPhase::Began, {500, kH * 0.5f}});
    e.Step();
    EXPECT_FALSE(wheel->IsSpinning()) << "a touch below it does";
}

}  // namespace
}  // namespace duskmere
