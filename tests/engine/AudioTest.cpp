#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : engine(std::make_unique<FixedClock>(kStep)), audio(AudioSystem::Of(engine)) {
        // Sound runs on real time: a frozen game must not hold it.
        engine.Time().SetTimeScale(0);
        clip = audio.RegisterClip("tick", 0.5f);
    }

    AudioSource& MakeSource() {
        return *engine.CreateGameObject("speaker")->AddComponent<AudioSource>();
    }

    Engine engine;
    AudioSystem& audio;
    AudioClipPtr clip;
};

TEST_F(AudioTest, OneShotEndsByItselfWhenItsTimePassesTheClip) {
    struct Case {
        float pitch;
        int endFrame;
    } cases[] = {{1, 4}, {2, 2}, {0.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        AudioSource& src = MakeSource();
        src.SetClip(clip);
        src.SetPitch(c.pitch);
        int ended = 0, endedAt = 0;
        src.OnClipEnded.Subscribe([&](AudioSource& s) {
            ++ended;
            endedAt = engine.FrameCount();
            EXPECT_EQ(&s, &src);
            EXPECT_FALSE(s.IsPlaying());
        });
        const int start = engine.FrameCount();
        src.Play();
        EXPECT_EQ(audio.Silent().VoiceCount(), 1u);
        engine.Run(c.endFrame - 1);
        EXPECT_TRUE(src.IsPlaying());
        EXPECT_FLOAT_EQ(src.Time(), (c.endFrame - 1) * kStep * c.pitch);
        engine.Run(3);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(endedAt - start, c.endFrame);
        EXPECT_EQ(src.Time(), 0.0f);
        EXPECT_EQ(audio.Silent().VoiceCount(), 0u);
        engine.DestroyImmediate(src.GetGameObject());
    }
}

// Starts its sound from inside a frame, as gameplay does.
class PlaysInFrame : public Component {
public:
    AudioSource* source = nullptr;
    int atFrame = 0;

protected:
    void OnFrame() override {
        if (GetEngine().FrameCount() == atFrame) source->Play();
    }
};

TEST_F(AudioTest, SoundStartedDuringAFrameCountsFromTheNextFrame) {
    AudioSource& src = MakeSource();
    src.SetClip(clip);
    auto* player = src.GetGameObject()->AddComponent<PlaysInFrame>();
    player->source = &src;
    player->atFrame = 3;
    engine.Run(3);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_EQ(src.Time(), 0.0f);  // the frame's delta was spent before the sound began
    engine.Run(3);
    EXPECT_TRUE(src.IsPlaying());
    engine.Step();
    EXPECT_FALSE(src.IsPlaying());  // four frames of 0.125 s after its start
}

TEST_F(AudioTest, LoopNeverEndsAndWrapsItsTime) {
    AudioSource& src = MakeSource();
    src.SetClip(clip);
    src.SetLoop(true);
    int ended = 0;
    src.OnClipEnded.Subscribe([&](AudioSource&) { ++ended; });
    src.Play();
    engine.Run(41);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_EQ(ended, 0);
    EXPECT_FLOAT_EQ(src.Time(), 0.125f);
}

TEST_F(AudioTest, PauseHoldsTimeAndKeepsTheSourcePlaying) {
    AudioSource& src = MakeSource();
    src.SetClip(clip);
    src.Play();
    engine.Run(2);
    src.Pause();
    engine.Run(20);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_TRUE(src.IsPaused());
    EXPECT_FLOAT_EQ(src.Time(), 0.25f);
    src.UnPause();
    engine.Run(1);
    EXPECT_FLOAT_EQ(src.Time(), 0.375f);
    engine.Run(1);
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, StopAndDisablingEndTheSoundWithoutTheEndEvent) {
    AudioSource& a = MakeSource();
    AudioSource& b = MakeSource();
    int ended = 0;
    for (AudioSource* s : {&a, &b}) {
        s->SetClip(clip);
        s->OnClipEnded.Subscribe([&](AudioSource&) { ++ended; });
        s->Play();
    }
    engine.Step();
    a.Stop();
    b.GetGameObject()->SetActive(false);
    engine.Run(10);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(audio.Silent().VoiceCount(), 0u);
}

TEST_F(AudioTest, DeviceHearsVolumeMutePauseAndPosition) {
    AudioSource& src = MakeSource();
    src.SetClip(clip);
    src.SetLoop(true);
    src.SetSpatialBlend(1);
    src.SetVolume(0.5f);
    src.Play();
    VoiceId voice = 0;
    for (VoiceId v = 1; v < 10 && !voice; ++v)
        if (audio.Silent().Find(v)) voice = v;
    ASSERT_NE(voice, 0u);
    const auto* state = audio.Silent().Find(voice);
    EXPECT_EQ(state->settings.volume, 0.5f);
    src.SetMute(true);
    EXPECT_EQ(state->settings.volume, 0.0f);
    src.Pause();
    EXPECT_TRUE(state->paused);
    src.UnPause();
    src.GetTransform()->SetPosition({3, 4, 0});
    engine.Step();
    EXPECT_EQ(state->settings.position, Vector3(3, 4, 0));
}

TEST_F(AudioTest, OneListenerHearsAtATime) {
    LogCapture log;
    GameObject* first = engine.CreateGameObject("camera");
    first->GetTransform()->SetPosition({1, 2, 0});
    auto* l1 = first->AddComponent<AudioListener>();
    GameObject* second = engine.CreateGameObject("other");
    second->GetTransform()->SetPosition({7, 8, 0});
    auto* l2 = second->AddComponent<AudioListener>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioListener - OnEnable()."));
    EXPECT_EQ(audio.ActiveListener(), l1);
    engine.Step();
    EXPECT_EQ(audio.Silent().ListenerPosition(), Vector3(1, 2, 0));

    first->SetActive(false);
    EXPECT_EQ(audio.ActiveListener(), l2);
    EXPECT_TRUE(l2->IsActiveListener());
    engine.Step();
    EXPECT_EQ(audio.Silent().ListenerPosition(), Vector3(7, 8, 0));
}

TEST_F(AudioTest, ClipsComeByNameAndPlayWithoutOneIsRefused) {
    LogCapture log;
    EXPECT_EQ(audio.FindClip("tick"), clip);
    EXPECT_EQ(audio.FindClip("nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSystem - FindClip(). Unknown clip nope"));
    AudioSource& src = MakeSource();
    src.Play();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource - Play(). No clip on speaker"));
}

}  // namespace
