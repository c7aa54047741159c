#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Quarter-second frames: sums of the step are exact, so frame counts are unambiguous.
constexpr float kStep = 0.25f;

// x goes 0 -> 1 over one second; the child's scale y follows; events at 0, 0.5 and 1.
std::shared_ptr<AnimationClip> MoveClip(ClipWrapMode wrap = ClipWrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>("Move");
    clip->SetCurve("", AnimProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Child", AnimProperty::LocalScaleY, AnimationCurve::Linear(0, 1, 1, 3));
    clip->AddEvent(0, 10);
    clip->AddEvent(0.5f, 15);
    clip->AddEvent(1, 20);
    clip->SetWrapMode(wrap);
    return clip;
}

std::shared_ptr<AnimationClip> FadeClip() {
    auto clip = std::make_shared<AnimationClip>("Fade");
    clip->SetCurve("", AnimProperty::SpriteColorA, AnimationCurve::Linear(0, 1, 0.5f, 0));
    clip->AddEvent(0.5f, 99);
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : engine(std::make_unique<FixedClock>(kStep)) {
        object = engine.CreateGameObject("Hero");
        child = engine.CreateGameObject("Child", object->GetTransform());
        sprite = object->AddComponent<SpriteRenderer>();
        anim = object->AddComponent<Animation>();
        anim->AddClip(MoveClip());
        anim->AddClip(FadeClip());
        anim->OnAnimationEvent.Subscribe([this](int id) { events.push_back({engine.FrameCount(), id}); });
    }

    float X() const { return object->GetTransform()->LocalPosition().x; }

    struct Fired {
        int frame, id;
        bool operator==(const Fired&) const = default;
    };

    Engine engine;
    GameObject* object;
    GameObject* child;
    SpriteRenderer* sprite;
    Animation* anim;
    std::vector<Fired> events;
};

TEST_F(AnimationTest, OnceClipPlaysOverFramesFiresEachEventOnceAndStopsOnItsLastPose) {
    ASSERT_TRUE(anim->Play("Move"));
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_TRUE(anim->IsPlaying("Move"));
    EXPECT_FALSE(anim->IsPlaying("Fade"));
    std::vector<float> xs, scales;
    std::vector<bool> playing;
    for (int f = 0; f < 6; ++f) {
        engine.Step();
        xs.push_back(X());
        scales.push_back(child->GetTransform()->LocalScale().y);
        playing.push_back(anim->IsPlaying());
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1}));
    EXPECT_EQ(scales, (std::vector<float>{1.5f, 2, 2.5f, 3, 3, 3}));
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(events, (std::vector<Fired>{{1, 10}, {2, 15}, {4, 20}}));
    ASSERT_NE(anim->CurrentClip(), nullptr);
    EXPECT_EQ(anim->CurrentClip()->Name(), "Move");  // still the last one played
}

TEST_F(AnimationTest, LoopAndPingPongFireEveryEventOncePerPass) {
    struct Case {
        ClipWrapMode wrap;
        std::vector<float> xs;
        std::vector<Fired> fired;
    } cases[] = {
        {ClipWrapMode::Loop,
         {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0},
         {{1, 10}, {2, 15}, {4, 20}, {4, 10}, {6, 15}, {8, 20}, {8, 10}}},
        // The turning points are raised once, at the end of the pass that reaches them.
        {ClipWrapMode::PingPong,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0},
         {{1, 10}, {2, 15}, {4, 20}, {6, 15}, {8, 10}}},
        // Holds the end and keeps counting as playing.
        {ClipWrapMode::ClampForever, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1}, {{1, 10}, {2, 15}, {4, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        events.clear();
        anim->SetWrapMode("Move", c.wrap);
        ASSERT_TRUE(anim->Play("Move"));
        const int start = engine.FrameCount();
        std::vector<float> xs;
        for (int f = 0; f < 8; ++f) {
            engine.Step();
            xs.push_back(X());
        }
        for (Fired& e : events) e.frame -= start;
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(events, c.fired);
        EXPECT_TRUE(anim->IsPlaying("Move"));
        anim->Stop();
    }
}

TEST_F(AnimationTest, FramesLongerThanTheClipStillRaiseEveryPass) {
    auto clip = std::make_shared<AnimationClip>("Blink");
    clip->SetLength(0.1f);
    clip->AddEvent(0.02f, 7);
    clip->SetWrapMode(ClipWrapMode::Loop);
    anim->AddClip(clip);
    anim->Play("Blink");
    engine.Step();  // 0.25 s: passes [0, 0.1], (0.1, 0.2], (0.2, 0.25]
    EXPECT_EQ(events, (std::vector<Fired>{{1, 7}, {1, 7}, {1, 7}}));
}

TEST_F(AnimationTest, SpeedScalesPlaybackAndZeroHoldsWhilePlaying) {
    anim->Play("Move");
    engine.Run(2);
    EXPECT_EQ(X(), 0.5f);
    anim->SetSpeed("Move", 0);
    engine.Run(3);
    EXPECT_EQ(X(), 0.5f);
    EXPECT_TRUE(anim->IsPlaying("Move"));
    EXPECT_EQ(events, (std::vector<Fired>{{1, 10}, {2, 15}}));  // no event while held
    anim->SetSpeed("Move", 2);
    engine.Step();
    EXPECT_EQ(X(), 1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(events.back(), (Fired{6, 20}));

    LogCapture log;
    anim->SetSpeed("Move", -1);
    EXPECT_EQ(anim->Speed("Move"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation - SetSpeed()"));
}

TEST_F(AnimationTest, RealTimePlaybackIgnoresTheTimeScale) {
    struct Case {
        float timeScale;
        bool realTime;
        std::vector<float> xs;  // x after each of four frames
    } cases[] = {
        {1, false, {0.25f, 0.5f, 0.75f, 1}}, {0, false, {0, 0, 0, 0}}, {0, true, {0.25f, 0.5f, 0.75f, 1}},
        {4, false, {1, 1, 1, 1}},            {4, true, {0.25f, 0.5f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " real " << c.realTime);
        engine.Time().SetTimeScale(c.timeScale);
        engine.Step();  // the scale applies from the next frame's delta
        anim->SetIgnoreTimeScale(c.realTime);
        anim->Play("Move");
        std::vector<float> xs;
        for (int f = 0; f < 4; ++f) {
            engine.Step();
            xs.push_back(X());
        }
        EXPECT_EQ(xs, c.xs);
        anim->Stop();
    }
}

TEST_F(AnimationTest, SwitchingAndStoppingClips) {
    anim->Play("Move");
    engine.Run(2);
    ASSERT_TRUE(anim->Play("Fade"));
    EXPECT_FALSE(anim->IsPlaying("Move"));
    EXPECT_TRUE(anim->IsPlaying("Fade"));
    EXPECT_EQ(anim->CurrentClipName(), "Fade");
    engine.Run(2);
    EXPECT_EQ(X(), 0.5f);  // Move's pose stays where it was left
    EXPECT_EQ(sprite->GetColor().a, 0);
    EXPECT_FALSE(anim->IsPlaying());
    // Move's later events never fired; Fade's did.
    EXPECT_EQ(events, (std::vector<Fired>{{1, 10}, {2, 15}, {4, 99}}));

    // Play restarts from the beginning, and Stop rewinds but keeps the pose.
    events.clear();
    anim->Play("Move");
    engine.Run(3);
    anim->Stop("Fade");  // not the one playing: ignored
    EXPECT_TRUE(anim->IsPlaying("Move"));
    anim->Stop();
    engine.Run(2);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(X(), 0.75f);
    EXPECT_EQ(anim->PlayTime(), 0);
    EXPECT_EQ(events, (std::vector<Fired>{{5, 10}, {6, 15}}));
}

TEST_F(AnimationTest, AHandlerThatChangesThePlaybackEndsTheFramesEvents) {
    auto clip = std::make_shared<AnimationClip>("Burst");
    clip->SetLength(1);
    clip->AddEvent(0.1f, 1);
    clip->AddEvent(0.2f, 2);
    anim->AddClip(clip);
    anim->OnAnimationEvent.Subscribe([this](int id) {
        if (id == 1) anim->Play("Fade");
    });
    anim->Play("Burst");
    engine.Step();
    EXPECT_EQ(events, (std::vector<Fired>{{1, 1}}));
    EXPECT_TRUE(anim->IsPlaying("Fade"));
    // Removing the playing clip from a handler is safe too.
    anim->OnAnimationEvent.Subscribe([this](int id) {
        if (id == 99) anim->RemoveClip("Fade");
    });
    engine.Run(2);
    EXPECT_FALSE(anim->HasClip("Fade"));
    EXPECT_EQ(anim->CurrentClip(), nullptr);
}

TEST_F(AnimationTest, DisablingStopsAndPlayAutomaticallyRestartsOnEnable) {
    anim->Play("Move");
    engine.Step();
    object->SetActive(false);
    EXPECT_FALSE(anim->IsPlaying());
    {
        LogCapture log;
        EXPECT_FALSE(anim->Play("Move"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not active"));
    }
    anim->SetPlayAutomatically(true);
    EXPECT_EQ(anim->DefaultClip(), "Move");  // the first clip added
    object->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Move"));
    engine.Step();
    EXPECT_EQ(X(), 0.25f);
}

TEST_F(AnimationTest, MissingTargetsAreReportedOnceAndTheRestStillPlays) {
    auto clip = std::make_shared<AnimationClip>("Broken");
    clip->SetCurve("Nobody", AnimProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Child", AnimProperty::SpriteColorA, AnimationCurve::Linear(0, 0, 1, 1));  // no renderer there
    clip->SetCurve("", AnimProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 4));
    anim->AddClip(clip);
    LogCapture log;
    EXPECT_TRUE(anim->Play("Broken"));
    engine.Run(3);
    EXPECT_EQ(X(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "animates \"Nobody\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Child\" has nothing for property \"SpriteRenderer.color.a\""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_FALSE(anim->Play("Nope"));
}

TEST_F(AnimationTest, ClipsRunAfterTheTweensOfTheSameFrame) {
    Tweens::Of(engine).FloatTween(100, 200, 10, Ease::Linear, [this](float v) {
        Vector3 p = object->GetTransform()->LocalPosition();
        object->GetTransform()->SetLocalPosition({v, p.y, p.z});
    });
    anim->Play("Move");
    engine.Step();
    EXPECT_EQ(X(), 0.25f);
    EXPECT_GT(AnimationSystem::kTickOrder, Tweens::kTickOrder);
}

TEST_F(AnimationTest, DestroyedAnimationsLeaveTheRunner) {
    AnimationSystem& system = AnimationSystem::Of(engine);
    EXPECT_EQ(system.Count(), 1u);
    GameObject* other = engine.CreateGameObject("Other");
    other->AddComponent<Animation>()->AddClip(MoveClip());
    EXPECT_EQ(system.Count(), 2u);
    engine.Destroy(other);
    engine.Step();
    EXPECT_EQ(system.Count(), 1u);
}

}  // namespace
