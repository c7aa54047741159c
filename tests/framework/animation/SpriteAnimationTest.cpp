#include "framework/calyx/animation/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/animation/BaseAnimation.h"

namespace calyx {
namespace {

constexpr float kStep = 1.0f / 64.0f;  // exact in binary: frame boundaries are unambiguous

SpriteAnimationDataPtr Clip(int frames, std::int16_t fps = 16, const std::string& prefix = "f") {
    auto clip = std::make_shared<SpriteAnimationData>();
    for (int i = 0; i < frames; ++i) clip->m_asFrames.push_back(engine::MakeSprite(prefix + std::to_string(i)));
    clip->m_iFPS = fps;
    return clip;
}

class SpriteAnimationTest : public ::testing::Test {
protected:
    SpriteAnimationTest() : engine(std::make_unique<engine::FixedClock>(kStep)) {
        engine::GameObject* go = engine.CreateGameObject("Enemy");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        player = go->AddComponent<SpriteAnimation>();
    }
    std::string Shown() const { return renderer->SpritePath(); }

    engine::Engine engine;
    engine::SpriteRenderer* renderer;
    SpriteAnimation* player;
};

TEST_F(SpriteAnimationTest, ClipDefaultsToSixteenFramesPerSecond) {
    SpriteAnimationData d;
    EXPECT_EQ(d.FPS(), 16);
    d.m_asFrames.resize(4);
    EXPECT_FLOAT_EQ(d.FrameTime(), 1.0f / 16);
    EXPECT_FLOAT_EQ(d.Length(), 0.25f);
}

TEST_F(SpriteAnimationTest, PlayOnceShowsEachFrameForItsTimeThenCallsBackOnce) {
    int calls = 0;
    player->PlayOnce(Clip(4), [&] { ++calls; });
    EXPECT_TRUE(player->IsPlaying());
    std::vector<int> frames{player->Frame()};
    while (player->IsPlaying() && frames.size() < 40) {
        engine.Step();
        frames.push_back(player->Frame());
    }
    // 16 frames per second at 64 engine frames per second: four engine frames each.
    const std::vector<int> expected{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(Shown(), "f3");
    EXPECT_EQ(calls, 1);
    engine.Run(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteAnimationTest, TimeScaleStretchesTheClipAndZeroFreezesIt) {
    engine.Time().SetTimeScale(0.0f);
    engine.Step();
    player->PlayOnce(Clip(4));
    engine.Run(50);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 0);
    engine.Time().SetTimeScale(2.0f);
    engine.Run(8);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SpriteAnimationTest, PlayOnceWhileALoopPlaysCancelsTheLoopWithoutItsCallback) {
    int loopCalls = 0, onceCalls = 0;
    player->PlayLoop(Clip(2), [&] { ++loopCalls; });
    engine.Run(20);  // 2.5 cycles of 8 frames
    EXPECT_EQ(loopCalls, 2);
    player->PlayOnce(Clip(2, 16, "g"), [&] { ++onceCalls; });
    engine.Run(30);
    EXPECT_EQ(loopCalls, 2);
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(Shown(), "g1");
}

TEST_F(SpriteAnimationTest, PauseHoldsTheFrameAndResumeContinuesFromTheSameTime) {
    int calls = 0;
    player->PlayOnce(Clip(4), [&] { ++calls; });
    engine.Run(5);
    EXPECT_EQ(player->Frame(), 1);
    player->Pause();
    engine.Run(40);
    EXPECT_EQ(player->Frame(), 1);
    EXPECT_TRUE(player->IsPlaying());
    player->Resume();
    // The clip's remaining 10/64 s, give or take the frame that noticed the pause.
    engine.Run(9);
    EXPECT_EQ(calls, 0);
    EXPECT_GE(player->Frame(), 2);
    engine.Run(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteAnimationTest, APausedPlayerTakesANewClipButShowsNothingUntilResumed) {
    player->PlayLoop(Clip(2));
    engine.Step();
    player->Pause();
    SpriteAnimationDataPtr death = Clip(3, 16, "death");
    player->PlayOnce(death);
    EXPECT_EQ(player->Animation(), death);
    engine.Run(10);
    EXPECT_EQ(Shown(), "f0");
    player->Resume();
    engine.Run(2);
    EXPECT_EQ(Shown(), "death0");
}

TEST_F(SpriteAnimationTest, LoopCallsBackEveryCycleAndEndsQuietlyWhenTheTargetGoesInactive) {
    engine::GameObject* body = engine.CreateGameObject("Body", player->GetTransform());
    engine::SpriteRenderer* target = body->AddComponent<engine::SpriteRenderer>();
    player->SetTarget(target);
    int calls = 0;
    player->PlayLoop(Clip(4), [&] { ++calls; });
    engine.Run(16 * 3);
    EXPECT_EQ(calls, 3);
    body->SetActive(false);
    engine.Run(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(renderer->SpritePath().empty());
}

TEST_F(SpriteAnimationTest, ClipsWithoutFramesOrRateAreRefused) {
    engine::LogCapture log;
    player->PlayOnce(Clip(0));
    player->PlayLoop(Clip(3, 0));
    player->PlayOnce(nullptr);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

// Shows frames by recording them.
class RecordingAnimation : public ortolan::BaseAnimation {
public:
    std::vector<int> m_aShown;
    void ToFrame(std::int32_t iFrame) override { m_aShown.push_back(iFrame); }
};

class BaseAnimationTest : public ::testing::Test {
protected:
    BaseAnimationTest() : engine(std::make_unique<engine::FixedClock>(0.25f)) {
        engine::GameObject* go = engine.CreateGameObject("Anim");
        go->SetActive(false);
        anim = go->AddComponent<RecordingAnimation>();
        anim->m_iFPS = 4;  // one step per engine frame
        anim->m_iFramesCount = 3;
        go->SetActive(true);
        anim->OnAnimStop.Subscribe([this] { ++stops; });
        anim->OnAnimStart.Subscribe([this] { ++starts; });
    }
    engine::Engine engine;
    RecordingAnimation* anim;
    int stops = 0, starts = 0;
};

TEST_F(BaseAnimationTest, PlayLoopPlaysItsCyclesThenStopsOnce) {
    anim->PlayLoop(3);
    engine.Run(20);
    EXPECT_EQ(anim->m_aShown, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(BaseAnimationTest, PlayLoopOfZeroIsRefusedWithItsMessage) {
    engine::LogCapture log;
    anim->PlayLoop(0);
    engine.Run(5);
    EXPECT_TRUE(log.Contains("For infinite loop use Play(AnimationLoopType.Loop) instead. Obj: Anim"));
    EXPECT_TRUE(anim->m_aShown.empty());
    EXPECT_EQ(starts, 0);
}

TEST_F(BaseAnimationTest, PingPongTurnsAtBothEndsWithoutShowingTheEndTwice) {
    anim->Play(ortolan::AnimationLoopType::PingPong);
    engine.Run(8);
    EXPECT_EQ(anim->m_aShown, (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 0}));
    EXPECT_EQ(stops, 0);
}

TEST_F(BaseAnimationTest, PingPongOverOneFrameStaysOnIt) {
    anim->m_iFramesCount = 1;
    anim->Play(ortolan::AnimationLoopType::PingPong);
    engine.Run(4);
    EXPECT_EQ(anim->m_aShown, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(BaseAnimationTest, PauseFreezesAndRaisesItsEvents) {
    int pauses = 0, resumes = 0;
    anim->OnAnimPause.Subscribe([&] { ++pauses; });
    anim->OnAnimResume.Subscribe([&] { ++resumes; });
    anim->Play(ortolan::AnimationLoopType::Loop);
    engine.Run(2);
    anim->Pause();
    engine.Run(5);
    EXPECT_EQ(anim->CurrentFrame(), 2);
    anim->Resume();
    engine.Step();
    EXPECT_EQ(anim->CurrentFrame(), 0);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace calyx
