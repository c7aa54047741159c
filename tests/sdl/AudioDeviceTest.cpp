// The SDL_mixer device: voices of synthesised clips start, pause and stop; a clip that can't
// load is refused once; positional voices pan and fade with distance; without a device the
// game goes on silently with one line in the log.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SdlSystem.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;
using sdl::SdlAudioDevice;

TEST(SdlAudioDevice, VoicesOfSynthesisedClipsPlayPauseAndStop) {
    // The dummy driver unless the runner chose one: tests never need a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl::SdlSystem system(sdl::SdlSystem::kAudio);
    SdlAudioDevice device(DUSKMERE_TEST_DATA);
    if (!device.Open()) GTEST_SKIP() << "no audio device, not even the dummy one";
    AudioClip tick("Rings/Tick", 0.5f, "synth:square:880:0.5");
    VoiceSettings loop;
    loop.loop = true;
    loop.pitch = 1.5f;
    VoiceId a = device.Start(tick, loop);
    VoiceId b = device.Start(tick, {});
    ASSERT_NE(a, kNoVoice);
    ASSERT_NE(b, kNoVoice);
    EXPECT_NE(a, b);
    EXPECT_EQ(device.PlayingVoices(), 2);
    device.SetPaused(a, true);
    EXPECT_TRUE(device.IsPlaying(a));  // paused voices keep their channel
    device.Seek(a, 0.25f);
    EXPECT_TRUE(device.IsPlaying(a));
    device.Stop(a);
    EXPECT_FALSE(device.IsPlaying(a));
    device.Stop(a);  // twice is harmless
    device.Stop(b);
    EXPECT_EQ(device.PlayingVoices(), 0);

    LogCapture log;
    AudioClip missing("Missing", 1.0f, "sounds/none.wav");
    EXPECT_EQ(device.Start(missing, {}), kNoVoice);
    EXPECT_EQ(device.Start(missing, {}), kNoVoice);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    AudioClip bad("Bad", 1.0f, "synth:square");
    EXPECT_EQ(device.Start(bad, {}), kNoVoice);
}

TEST(SdlAudioDevice, PositionalVoicesPanAndFadeWithDistance) {
    struct Case {
        Vector3 position;
        float blend;
        float left, right;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 1, 1},              // 2D: centred
        {{50, 0, 0}, 0, 1, 1},             // 2D ignores where it is
        {{0, 0.5f, 0}, 1, 1, 1},           // within the minimum distance
        {{4, 0, 0}, 1, 0.1f, 0.25f},       // right: 1/4 roll-off, panned right
        {{-4, 0, 0}, 1, 0.25f, 0.1f},
        {{0, 600, 0}, 1, 0, 0},            // past the maximum distance
        {{4, 0, 0}, 0.5f, 0.55f, 0.625f},  // half way between 2D and positional
    };
    for (const Case& c : cases) {
        VoiceSettings s;
        s.position = c.position;
        s.spatialBlend = c.blend;
        float l, r;
        SdlAudioDevice::Gains(s, {}, l, r);
        EXPECT_NEAR(l, c.left, 1e-4f) << c.position.x << "," << c.position.y << " blend " << c.blend;
        EXPECT_NEAR(r, c.right, 1e-4f) << c.position.x << "," << c.position.y << " blend " << c.blend;
    }
}

TEST(SdlAudioDevice, WithoutADeviceEverythingIsSilentAndSaidOnce) {
    sdl::SdlSystem system;
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        LogCapture log;
        SdlAudioDevice device("");
        EXPECT_FALSE(device.Open());
        EXPECT_FALSE(device.Open());
        AudioClip tick("Rings/Tick", 0.5f, "synth:sine:440:0.5");
        EXPECT_EQ(device.Start(tick, {}), kNoVoice);
        device.Stop(1);
        device.SetListener({1, 2, 3});
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains("carries on silently"));
    }
    if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
