#include "framework/calyx/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/audio/PlayerOptions.h"

namespace calyx {
namespace {

using engine::AudioClipPtr;
using engine::AudioSource;

constexpr float kStep = 1.0f / 64.0f;  // exact in binary

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() : engine(std::make_unique<engine::FixedClock>(kStep)) {
        auto options = std::make_unique<MemoryPlayerOptions>();
        m_options = options.get();
        PlayerOptions::Install(std::move(options));
        engine::AudioSystem& audio = engine::AudioSystem::Of(engine);
        tick = audio.RegisterClip("Tick", 0.25f);
        track = audio.RegisterClip("Track", 30.0f);
    }
    ~AudioManagerTest() override { PlayerOptions::ResetForTests(); }

    AudioManager& Make(std::uint32_t uPool = 10) {
        engine::GameObject* go = engine.CreateGameObject("AudioManager");
        go->SetActive(false);
        AudioManager* k = go->AddComponent<AudioManager>();
        k->m_iSFXPoolSize = uPool;
        k->m_i3DSFXPoolSize = uPool;
        go->SetActive(true);
        return *k;
    }

    engine::Transform* Owner(engine::Vector3 pos) {
        engine::GameObject* go = engine.CreateGameObject("Owner");
        go->GetTransform()->SetPosition(pos);
        return go->GetTransform();
    }

    engine::Engine engine;
    MemoryPlayerOptions* m_options = nullptr;
    AudioClipPtr tick, track;
};

TEST_F(AudioManagerTest, FirstManagerServesAndLaterOnesRemoveThemselves) {
    AudioManager& first = Make();
    engine::Ref<AudioManager> second(&Make());
    EXPECT_EQ(AudioManager::Instance(), &first);
    engine.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance(), &first);
    engine.DestroyImmediate(first.GetGameObject());
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, ThePlayersVolumeReachesTheDeviceWhenItChanges) {
    m_options->SetVolume(0.3f);
    Make();
    engine.Step();
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(engine).Silent().MasterVolume(), 0.3f);
    m_options->SetVolume(0.7f);
    engine.Step();
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(engine).Silent().MasterVolume(), 0.7f);
}

TEST_F(AudioManagerTest, MusicFadesInOverItsDurationOnUnscaledTime) {
    Make();
    // Fast forward must not hurry the fade.
    engine.Time().SetTimeScale(4.0f);
    engine.Step();
    AudioManager::PlayMusic(track);
    AudioSource* music = AudioManager::MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Volume(), 0.0f);
    std::vector<float> volumes;
    for (int i = 0; i < 16; ++i) {
        engine.Step();
        volumes.push_back(music->Volume());
    }
    // 0.2 s at 1/64 s a frame: 12.8 frames of ramp, then full volume.
    for (std::size_t i = 1; i < volumes.size(); ++i) EXPECT_GE(volumes[i], volumes[i - 1]);
    EXPECT_NEAR(volumes[5], 6 * kStep / 0.2f, 1e-4f);
    EXPECT_LT(volumes[11], 1.0f);
    EXPECT_EQ(volumes[13], 1.0f);
}

TEST_F(AudioManagerTest, TurningMusicOffFadesOutAndOnFadesTheSameTrackInBothSaving) {
    Make();
    AudioManager::PlayMusic(track, false);
    AudioSource* music = AudioManager::MusicSource();
    ASSERT_EQ(music->Volume(), 1.0f);

    AudioManager::TurnMusic(false);
    EXPECT_FALSE(m_options->Music());
    EXPECT_EQ(m_options->SaveCount(), 1);
    engine.Run(6);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Volume(), 1.0f - 6 * kStep / 0.2f, 1e-4f);
    engine.Run(8);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), track);

    AudioManager::TurnMusic(true);
    EXPECT_EQ(m_options->SaveCount(), 2);
    EXPECT_TRUE(music->IsPlaying());
    engine.Run(14);
    EXPECT_EQ(music->Volume(), 1.0f);
    EXPECT_EQ(music->Clip(), track);

    // Asking for the state already in force neither fades nor saves.
    AudioManager::TurnMusic(true);
    EXPECT_EQ(m_options->SaveCount(), 2);
}

TEST_F(AudioManagerTest, PlayMusicWhileMusicIsOffOnlyStoresTheClip) {
    Make();
    m_options->SetMusic(false);
    AudioManager::PlayMusic(track);
    engine.Run(3);
    EXPECT_EQ(AudioManager::MusicSource()->Clip(), track);
    EXPECT_FALSE(AudioManager::MusicSource()->IsPlaying());
}

TEST_F(AudioManagerTest, OneShotDeactivatesItsSourceAtTheEndThenCallsBack) {
    Make();
    int calls = 0;
    AudioManager::PlaySFX(tick, 1.0f, [&] { ++calls; });
    ASSERT_EQ(AudioManager::Instance()->SFXPool()->GetUsedElements().size(), 1u);
    AudioSource* source = AudioManager::Instance()->SFXPool()->GetUsedElements().front();
    engine.Run(16);  // 0.25 s
    EXPECT_EQ(calls, 0);
    engine.Run(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(source->GetGameObject()->ActiveSelf());
    engine.Run(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndNoCallbackRuns) {
    Make();
    m_options->SetSound(false);
    int calls = 0;
    AudioManager::PlaySFX(tick, 1.0f, [&] { ++calls; });
    AudioManager::PlaySFXAt(tick, {1, 2, 0}, 1.0f, [&] { ++calls; });
    EXPECT_FALSE(AudioManager::LoopSFX(tick));
    engine.Run(40);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AudioManager::Instance()->SFXPool()->GetUsedElements().empty());
}

TEST_F(AudioManagerTest, TurningSoundOffStopsFlatSourcesButLetsPositionalOnesPlayOut) {
    Make();
    AudioManager::PlaySFX(tick);
    AudioManager::PlaySFXAt(tick, {3, 0, 0});
    AudioSource* flat = AudioManager::Instance()->SFXPool()->GetUsedElements().front();
    AudioSource* positional = AudioManager::Instance()->SFX3DPool()->GetUsedElements().front();
    AudioManager::TurnSFX(false);
    EXPECT_EQ(m_options->SaveCount(), 1);
    EXPECT_FALSE(flat->IsPlaying());
    EXPECT_TRUE(positional->IsPlaying());
    engine.Run(2);
    EXPECT_FALSE(flat->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(positional->GetGameObject()->ActiveSelf());
}

TEST_F(AudioManagerTest, PoolsGrowByTheirInitialSize) {
    struct Case {
        int shots;
        std::size_t expected;
    } cases[] = {{10, 10}, {11, 20}, {21, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        AudioManager& k = Make(10);
        for (int i = 0; i < c.shots; ++i) {
            AudioManager::PlaySFX(tick);
            AudioManager::PlaySFXAt(tick, {});
        }
        EXPECT_EQ(k.SFXPool()->Pool().size(), c.expected);
        EXPECT_EQ(k.SFX3DPool()->Pool().size(), c.expected);
        EXPECT_EQ(k.SFXPool()->GetUsedElements().size(), static_cast<std::size_t>(c.shots));
        engine.DestroyImmediate(k.GetGameObject());
    }
}

TEST_F(AudioManagerTest, PositionalOneShotWithDistancesRestoresThemAndItsPlace) {
    AudioManager& k = Make();
    AudioManager::PlaySFXAt(tick, {4, 5, 0}, 2.0f, 9.0f);
    AudioSource* source = k.SFX3DPool()->GetUsedElements().front();
    EXPECT_EQ(source->GetTransform()->Position(), (engine::Vector3{4, 5, 0}));
    EXPECT_EQ(source->MinDistance(), 2.0f);
    EXPECT_EQ(source->MaxDistance(), 9.0f);
    engine.Run(20);
    EXPECT_FALSE(source->GetGameObject()->ActiveSelf());
    EXPECT_EQ(source->MinDistance(), k.Default3DMinDistance());
    EXPECT_EQ(source->MaxDistance(), k.Default3DMaxDistance());
    EXPECT_EQ(source->GetTransform()->LocalPosition(), (engine::Vector3{}));
}

TEST_F(AudioManagerTest, LoopFollowsItsOwnerAndStopsWhenTheOwnerGoes) {
    AudioManager& k = Make();
    struct Case {
        const char* name;
        bool destroy;
    } cases[] = {{"deactivated", false}, {"destroyed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* owner = Owner({1, 1, 0});
        AudioManager::SourceRef loop = AudioManager::LoopSFXAt(tick, owner, 3.0f, 7.0f);
        ASSERT_TRUE(loop);
        engine.Run(30);  // longer than the clip: it loops
        EXPECT_TRUE(loop->IsPlaying());
        owner->SetPosition({6, -2, 0});
        engine.Step();
        EXPECT_EQ(loop->GetTransform()->Position(), (engine::Vector3{6, -2, 0}));

        if (c.destroy)
            engine.DestroyImmediate(owner->GetGameObject());
        else
            owner->GetGameObject()->SetActive(false);
        engine.Step();
        EXPECT_FALSE(loop->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(loop->IsPlaying());
        EXPECT_EQ(loop->Clip(), nullptr);
        EXPECT_EQ(loop->MinDistance(), k.Default3DMinDistance());
        EXPECT_EQ(loop->MaxDistance(), k.Default3DMaxDistance());
    }
}

TEST_F(AudioManagerTest, StoppedLoopClearsTheReferenceAndItsSourceServesTheNextLoopAlone) {
    Make(2);
    engine::Transform* a = Owner({1, 0, 0});
    engine::Transform* b = Owner({2, 0, 0});
    engine::Transform* c = Owner({3, 0, 0});
    AudioManager::SourceRef first = AudioManager::LoopSFXAt(tick, a);
    AudioSource* reused = first.Get();
    AudioManager::StopSFXLoop(first);
    EXPECT_FALSE(first);
    AudioManager::SourceRef second = AudioManager::LoopSFXAt(tick, b);
    AudioManager::StopSFXLoop(second);
    // The round robin hands the first loop's source out again in the same frame.
    AudioManager::SourceRef third = AudioManager::LoopSFXAt(tick, c);
    ASSERT_EQ(third.Get(), reused);
    engine.Run(3);
    EXPECT_EQ(third->GetTransform()->Position(), (engine::Vector3{3, 0, 0}));
    EXPECT_TRUE(third->IsPlaying());

    AudioManager::SourceRef none;
    AudioManager::StopSFXLoop(none);  // an empty reference is fine
}

TEST_F(AudioManagerTest, PausedEffectsHoldTheirSourcesUntilResumed) {
    Make();
    int calls = 0;
    AudioManager::PlaySFX(tick, 1.0f, [&] { ++calls; });
    engine.Run(4);
    AudioManager::PauseAllSFX();
    engine.Run(60);
    EXPECT_EQ(calls, 0);
    AudioManager::ResumeAllSFX();
    engine.Run(16);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioManagerTest, ListenerFollowsTheTargetAndReturnsToTheOrigin) {
    Make();
    engine::Transform* target = Owner({5, 5, 0});
    AudioManager::SetTarget(target);
    EXPECT_TRUE(AudioManager::HasTarget());
    engine.Step();
    target->SetPosition({7, 1, 0});
    engine.Step();
    engine::AudioListener* listener = engine::AudioSystem::Of(engine).ActiveListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetTransform()->Position(), (engine::Vector3{7, 1, 0}));
    AudioManager::RemoveTarget();
    engine.Run(2);
    EXPECT_EQ(listener->GetTransform()->Position(), (engine::Vector3{}));
}

TEST_F(AudioManagerTest, WithoutAManagerEverythingIsANoOp) {
    int calls = 0;
    AudioManager::PlayMusic(track);
    AudioManager::PlaySFX(tick, 1.0f, [&] { ++calls; });
    AudioManager::TurnSFX(false);
    EXPECT_FALSE(AudioManager::LoopSFXAt(tick, Owner({})));
    EXPECT_EQ(AudioManager::MusicSource(), nullptr);
    engine.Run(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_options->SaveCount(), 0);
}

TEST_F(AudioManagerTest, MusicTriggerKeepsThePlayingTrackUnlessTold) {
    Make();
    AudioManager::PlayMusic(track, false);
    AudioClipPtr other = engine::AudioSystem::Of(engine).RegisterClip("Other", 20.0f);
    engine::GameObject* go = engine.CreateGameObject("Scene music");
    go->SetActive(false);
    PlayMusicTrigger* keep = go->AddComponent<PlayMusicTrigger>();
    keep->m_kClip = other;
    keep->m_bFade = false;
    go->SetActive(true);
    engine.Step();
    EXPECT_EQ(AudioManager::MusicSource()->Clip(), track);

    engine::GameObject* go2 = engine.CreateGameObject("Scene music 2");
    go2->SetActive(false);
    PlayMusicTrigger* replace = go2->AddComponent<PlayMusicTrigger>();
    replace->m_kClip = other;
    replace->m_bFade = false;
    replace->m_bOverride = true;
    go2->SetActive(true);
    engine.Step();
    EXPECT_EQ(AudioManager::MusicSource()->Clip(), other);
    EXPECT_TRUE(AudioManager::MusicSource()->IsPlaying());
}

TEST(AudioClipVariantsTest, RoundRobinCyclesAndRandomRemembersItsPick) {
    engine::Random random(7);
    AudioClipVariants v;
    for (const char* n : {"a", "b", "c"}) v.m_akVariants.push_back(std::make_shared<const engine::AudioClip>(n, 1.0f));
    v.m_eVariantsSelection = eVariantsSelection::RoundRobin;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(v.GetClip(random)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "a"}));

    v.m_eVariantsSelection = eVariantsSelection::Random;
    for (int i = 0; i < 20; ++i) {
        engine::AudioClipPtr clip = v.GetClip(random);
        EXPECT_EQ(clip, v.m_akVariants[static_cast<std::size_t>(v.m_iLastClip)]);
    }
    EXPECT_EQ(AudioClipVariants{}.GetClip(random), nullptr);
}

}  // namespace
}  // namespace calyx
