#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Quarter-second frames: sums of the step are exact, so frame counts are unambiguous.
constexpr float kStep = 0.25f;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : engine(std::make_unique<FixedClock>(kStep)), tweens(Tweens::Of(engine)) {}

    Engine engine;
    Tweens& tweens;
};

class Marker : public Component {};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndNeverFallsBack) {
    for (int i = 0; i < static_cast<int>(Ease::COUNT); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << i;
        EXPECT_EQ(EaseValue(e, 2), 1.0f) << i;  // clamped
        float last = 0;
        for (int s = 1; s <= 100; ++s) {
            float v = EaseValue(e, s / 100.0f);
            EXPECT_GE(v, last - 1e-6f) << i << " at " << s;
            last = v;
        }
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InQuart, 0.5f, 0.0625f}, {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::InOutExpo, 0.25f, 0.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST_F(TweenTest, ScaledAndRealTimeUnderTimeScales) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        std::vector<float> values;  // setter value seen in each of four frames
        int completeFrame;          // 0: never
    } cases[] = {
        {1, false, {2.5f, 5, 7.5f, 10}, 4},
        {0, false, {0, 0, 0, 0}, 0},
        {0, true, {2.5f, 5, 7.5f, 10}, 4},
        {4, false, {10}, 1},
        {4, true, {2.5f, 5, 7.5f, 10}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " real " << c.ignoreTimeScale);
        engine.Time().SetTimeScale(c.timeScale);
        std::vector<float> seen;
        int completedAt = 0, completions = 0;
        Tween t = tweens.FloatTween(0, 10, 1.0f, Ease::Linear, [&](float v) { seen.push_back(v); })
                      .SetIgnoreTimeScale(c.ignoreTimeScale)
                      .OnComplete([&] {
                          ++completions;
                          completedAt = static_cast<int>(seen.size());
                      });
        for (int f = 0; f < 6; ++f) engine.Step();
        std::vector<float> firstFour(seen.begin(), seen.begin() + std::min<std::size_t>(seen.size(), 4));
        EXPECT_EQ(firstFour, c.values);
        EXPECT_EQ(completedAt, c.completeFrame);
        EXPECT_EQ(completions, c.completeFrame ? 1 : 0);
        if (c.completeFrame) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.completeFrame));  // nothing after the end
            EXPECT_FALSE(t.IsActive());
        }
        t.Kill();
    }
}

TEST_F(TweenTest, EaseShapesTheValuesAndTheLastStepIsExact) {
    std::vector<float> seen;
    tweens.FloatTween(2, 4, 1.0f, Ease::InQuad, [&](float v) { seen.push_back(v); });
    engine.Run(5);
    EXPECT_EQ(seen, (std::vector<float>{2.125f, 2.5f, 3.125f, 4}));
}

TEST_F(TweenTest, ZeroDurationGivesTheEndValueAndCompletesInTheNextStep) {
    float value = -1;
    int completions = 0;
    tweens.FloatTween(0, 3, 0, Ease::Linear, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    engine.Step();
    engine.Step();
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillRunsNoCompletion) {
    GameObject* go = engine.CreateGameObject("target");
    int completions = 0, steps = 0;
    auto count = [&](float) { ++steps; };
    Tween byHandle = tweens.FloatTween(0, 1, 1, Ease::Linear, count).OnComplete([&] { ++completions; });
    tweens.FloatTween(0, 1, 1, Ease::Linear, count, go).OnComplete([&] { ++completions; });
    // Killed from its own setter on the final step: the end is reached, yet no completion.
    Tween selfKill;
    selfKill = tweens.FloatTween(0, 1, 1, Ease::Linear, [&](float v) {
                         if (v == 1) selfKill.Kill();
                     }).OnComplete([&] { ++completions; });

    engine.Step();
    byHandle.Kill();
    EXPECT_EQ(tweens.Kill(go), 1);
    EXPECT_FALSE(byHandle.IsActive());
    engine.Run(6);
    EXPECT_EQ(steps, 2);  // one step each before the kills
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(selfKill.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, PauseAndResumeActOnEveryTweenOfTheTargetOnly) {
    GameObject* a = engine.CreateGameObject("a");
    GameObject* b = engine.CreateGameObject("b");
    Marker* onA = a->AddComponent<Marker>();
    float a1 = 0, a2 = 0, b1 = 0, c1 = 0;
    Tween t1 = tweens.FloatTween(0, 10, 1, Ease::Linear, [&](float v) { a1 = v; }, a);
    tweens.FloatTween(0, 10, 1, Ease::Linear, [&](float v) { a2 = v; }).SetTarget(a->GetTransform());
    tweens.FloatTween(0, 10, 1, Ease::Linear, [&](float v) { b1 = v; }, b);
    tweens.FloatTween(0, 10, 1, Ease::Linear, [&](float v) { c1 = v; }, onA);  // a component is its own target

    engine.Step();
    // A transform stands for its object, in either direction.
    EXPECT_EQ(tweens.Pause(a->GetTransform()), 2);
    EXPECT_TRUE(t1.IsPaused());
    EXPECT_FALSE(t1.IsPlaying());
    engine.Run(2);
    EXPECT_EQ(a1, 2.5f);
    EXPECT_EQ(a2, 2.5f);
    EXPECT_EQ(b1, 7.5f);
    EXPECT_EQ(c1, 7.5f);

    EXPECT_EQ(tweens.Resume(a), 2);
    engine.Step();
    EXPECT_EQ(a1, 5.0f);  // paused frames did not count
    EXPECT_EQ(a2, 5.0f);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* go = engine.CreateGameObject("dies");
    Marker* m = go->AddComponent<Marker>();
    int steps = 0, completions = 0;
    Tween byObject = tweens.FloatTween(0, 1, 1, Ease::Linear, [&](float) { ++steps; }, go)
                         .OnComplete([&] { ++completions; });
    Tween byComponent = tweens.FloatTween(0, 1, 1, Ease::Linear, [&](float) { ++steps; }, m)
                            .OnComplete([&] { ++completions; });
    Tween rotation = tweens.RotateBy(*go->GetTransform(), {0, 0, 90}, 1);
    engine.Step();
    engine.DestroyImmediate(go);
    engine.Run(6);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(byObject.IsActive());
    EXPECT_FALSE(byComponent.IsActive());
    EXPECT_FALSE(rotation.IsActive());
}

TEST_F(TweenTest, RotateByEndsExactlyAtTheDelta) {
    struct Case {
        Vector3 start, delta;
        Ease ease;
        Space space;
    } cases[] = {
        {{0, 0, 10}, {0, 0, 1080}, Ease::OutSine, Space::Self},  // three whole turns
        {{0, 90, -90}, {30, 0, 0}, Ease::Linear, Space::Self},   // a ring-style orientation
        {{10, 20, 30}, {30, 45, 60}, Ease::InOutCubic, Space::Self},
        {{10, 20, 30}, {30, 45, 60}, Ease::OutQuad, Space::World},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y << "," << c.delta.z);
        GameObject* parent = engine.CreateGameObject("parent");
        parent->GetTransform()->SetLocalEulerAngles({0, 0, 33});
        GameObject* go = engine.CreateGameObject("turned", parent->GetTransform());
        Transform* t = go->GetTransform();
        t->SetLocalEulerAngles(c.start);
        Quaternion expected = c.space == Space::Self ? t->Rotation() * Quaternion::Euler(c.delta)
                                                     : Quaternion::Euler(c.delta) * t->Rotation();
        int completions = 0;
        Tween tw = tweens.RotateBy(*t, c.delta, 1.0f, c.ease, c.space).OnComplete([&] { ++completions; });
        engine.Run(6);
        EXPECT_LT(Quaternion::Angle(t->Rotation(), expected), 0.01f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tw.IsActive());
        engine.DestroyImmediate(parent);
    }
}

TEST_F(TweenTest, RotateByMovesAlongTheEaseAndComposesWithOtherTurns) {
    GameObject* go = engine.CreateGameObject("wave");
    Transform* t = go->GetTransform();
    tweens.RotateBy(*t, {0, 0, 80}, 1.0f, Ease::Linear);
    engine.Step();
    EXPECT_NEAR(t->LocalEulerAngles().z, 20, 1e-3f);
    t->Rotate({0, 0, 5});  // someone else turns it meanwhile
    engine.Run(5);
    EXPECT_NEAR(t->LocalEulerAngles().z, 85, 1e-3f);
}

TEST_F(TweenTest, ChainedTweensStartNextStepAndRecordsAreReused) {
    int finished = 0;
    std::function<void()> next = [&] {
        if (++finished < 50) tweens.FloatTween(0, 1, 0.5f, Ease::Linear, [](float) {}).OnComplete(next);
    };
    tweens.FloatTween(0, 1, 0.5f, Ease::Linear, [](float) {}).OnComplete(next);
    engine.Run(100);
    EXPECT_EQ(finished, 50);  // two frames each: a tween made in a callback waits for the next step
    EXPECT_LE(tweens.PoolSize(), 2u);
}

TEST_F(TweenTest, SystemIsPerEngineAndSurvivesSceneLoads) {
    engine.Scenes().Register("Next", [](Scene&) {});
    float value = 0;
    tweens.FloatTween(0, 10, 1, Ease::Linear, [&](float v) { value = v; });
    engine.Step();
    ASSERT_TRUE(engine.Scenes().Load("Next"));
    EXPECT_EQ(&Tweens::Of(engine), &tweens);
    engine.Step();
    EXPECT_EQ(value, 5.0f);

    Engine other(std::make_unique<FixedClock>(kStep));
    EXPECT_EQ(Tweens::Find(other), nullptr);
    EXPECT_NE(&Tweens::Of(other), &tweens);
}

TEST(TweenHandle, OutlivesItsEngine) {
    Tween t;
    {
        Engine engine;
        t = Tweens::Of(engine).FloatTween(0, 1, 1, Ease::Linear, [](float) {});
        EXPECT_TRUE(t.IsPlaying());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.Pause();
}

}  // namespace
