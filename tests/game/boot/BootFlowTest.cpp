// From boot to the menu on the fixed clock: the splash timings, the start-up conditions,
// the scenes the loaders pass through, and the loading screen that stays up until the
// next scene hides it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/video/VideoPlayer.h"
#include "framework/calyx/boot/Boot.h"
#include "framework/calyx/boot/LevelLoader.h"
#include "framework/calyx/boot/LoadingData.h"
#include "framework/calyx/boot/QualityManager.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/boot/UI_LoadingBase.h"
#include "framework/calyx/video/GenericVideoPlayer.h"
#include "game/boot/BootScenes.h"
#include "game/boot/UI_LoadingEyes.h"
#include "game/profile/DataManager.h"
#include "game/profile/GameSettingManager.h"
#include "game/profile/ProfileOptions.h"
#include "framework/calyx/audio/PlayerOptions.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace duskmere {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BootFlowTest : public calyx::test::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        DataManager::ResetForTests();
        GameSettingManager::ResetForTests();
        engine::DeviceInfo::SetOverride(engine::DeviceFacts{2000, 8192, false});
        ProfileOptions::Install();
    }
    void TearDown() override {
        engine::DeviceInfo::SetOverride(std::nullopt);
        calyx::PlayerOptions::ResetForTests();
        GameSettingManager::ResetForTests();
        DataManager::ResetForTests();
        SaveStoreFixture::TearDown();
    }
    std::string Active(engine::Engine& e) {
        engine::Scene* s = e.Scenes().ActiveScene();
        return s ? s->Name() : "";
    }
};

struct Change {
    std::string scene;
    float time;
};

TEST_F(BootFlowTest, BootPassesThroughTheLoadingScenesToTheMenu) {
    engine::Engine e;
    RegisterBootScenes(e, {});
    calyx::UI_LoadingBase* screenAtMenu = nullptr;
    bool shownAtMenu = false;
    e.Scenes().Register(std::string(calyx::SceneNames::Menu), [&](engine::Scene&) {
        screenAtMenu = e.Scenes().FindFirst<calyx::UI_LoadingBase>(true);
        shownAtMenu = screenAtMenu && screenAtMenu->IsShown();
    });
    e.Scenes().Load(std::string(calyx::SceneNames::Boot));

    std::vector<Change> changes{{Active(e), 0}};
    for (int f = 0; f < 60 * 12 && changes.back().scene != calyx::SceneNames::Menu; ++f) {
        e.Step();
        if (Active(e) != changes.back().scene) changes.push_back({Active(e), e.Time().TimeSinceStart()});
    }
    std::vector<std::string> names;
    for (const Change& c : changes) names.push_back(c.scene);
    EXPECT_EQ(names, (std::vector<std::string>{"Boot", "Loading", "OneTimeLoading", "Loading", "MenuLevel"}));
    ASSERT_EQ(changes.size(), 5u);
    // Publisher logo: fade in, hold, fade out (1.5 s); the studio sting (2 s) and its pause
    // (0.5 s); then the loading screen's fade.
    EXPECT_GE(changes[1].time, 4.0f);
    EXPECT_LE(changes[1].time, 4.6f);
    // The first screen after boot stays one second.
    EXPECT_GE(changes[3].time - changes[2].time, 1.0f);
    EXPECT_LE(changes[3].time - changes[2].time, 1.0f + 6 * kFrame);
    // The loading screen survived every load and is still up when the menu arrives.
    ASSERT_NE(screenAtMenu, nullptr);
    EXPECT_TRUE(shownAtMenu);
    EXPECT_EQ(calyx::LoadingData::Of(e).LevelToLoad(), "MenuLevel");
    EXPECT_TRUE(calyx::SaveLoad::HasKey(DataManager::ms_sLastSave)) << "the boot saves the profile";
    // The menu hides it; the background fades out and the root goes.
    ASSERT_TRUE(calyx::LevelLoader::HideLoading(e));
    e.Run(30);
    EXPECT_FALSE(screenAtMenu->IsShown());
}

// A bare boot: no logos, no video; a loader without a screen that loads at once.
struct BareBoot {
    explicit BareBoot(engine::Engine& e) {
        e.Scenes().Register("Loading", [](engine::Scene&) {});
        engine::GameObject* o = e.CreateGameObject("Boot");
        o->SetActive(false);
        auto* loader = o->AddComponent<calyx::LevelLoader>();
        loader->SetAsync(false);
        boot = o->AddComponent<calyx::Boot>();
        boot->m_kLoader = loader;
        boot->m_sDefaultLevelToLoad = "OneTimeLoading";
        object = o;
    }
    void Start() { object->SetActive(true); }
    // The boot hands over by loading the next scene, which destroys it: hold it weakly.
    engine::Ref<calyx::Boot> boot;
    engine::GameObject* object;
};

TEST_F(BootFlowTest, WithoutSplashTheBootWaitsOnlyForItsConditions) {
    for (float hold : {0.0f, 3.0f}) {
        SCOPED_TRACE(hold);
        calyx::SaveLoad::ResetForTests();
        engine::Engine e;
        BareBoot b(e);
        b.Start();
        if (hold > 0) b.boot->AddExternalWaitCondition([&e, hold] { return e.Time().TimeSinceStart() < hold; });
        float doneAt = -1;
        for (int f = 0; f < 600 && doneAt < 0; ++f) {
            e.Step();
            if (!b.boot || b.boot->IsDone()) doneAt = e.Time().TimeSinceStart();
        }
        ASSERT_GE(doneAt, 0);
        EXPECT_GE(doneAt, hold);
        EXPECT_LE(doneAt, hold + 3 * kFrame);
        EXPECT_EQ(Active(e), "Loading");
    }
}

TEST_F(BootFlowTest, ConditionsAreAskedInOrderAndStopAtTheFirstThatHolds) {
    engine::Engine e;
    BareBoot b(e);
    std::vector<int> asked;
    b.boot->AddExternalWaitCondition([&] { asked.push_back(1); return true; });
    b.boot->AddExternalWaitCondition([&] { asked.push_back(2); return false; });
    calyx::SaveLoad::Load();
    EXPECT_TRUE(b.boot->WaitConditions());
    EXPECT_EQ(asked, std::vector<int>{1});
}

TEST_F(BootFlowTest, QualityTakesTheBestSpecTheMachineMeetsOnePerFrame) {
    struct Case {
        std::vector<calyx::QualitySpecs> specs;
        engine::DeviceFacts machine;
        int level;
        int frames;  // after the check starts
    };
    const std::vector<Case> cases = {
        {{{1024, 1000}, {4096, 2000}, {8192, 3000}}, {1500, 2048, false}, 1, 3},
        {{{1024, 1000}, {4096, 2000}, {8192, 3000}}, {3500, 16384, false}, 3, 1},
        {{{1024, 1000}, {4096, 2000}, {8192, 3000}}, {0, 16384, false}, 3, 1},  // unknown CPU: memory decides
        {{{1024, 1000}, {4096, 2000}, {8192, 3000}}, {800, 16384, false}, 0, 4},
        {{}, {3000, 16384, false}, 0, 1},
    };
    for (const Case& c : cases) {
        engine::DeviceInfo::SetOverride(c.machine);
        engine::Engine e;
        BareBoot b(e);
        engine::GameObject* o = e.CreateGameObject("Quality");
        o->SetActive(false);
        auto* q = o->AddComponent<calyx::QualityManager>();
        q->m_aSpecs = c.specs;
        o->SetActive(true);
        int frames = 0;
        while (q->IsChecking() && frames < 10) {
            e.Step();
            ++frames;
        }
        EXPECT_EQ(e.Services().Get<engine::QualitySettings>().CurrentLevel(), c.level);
        EXPECT_EQ(frames, c.frames);
        o->SetActive(false);
        e.DestroyImmediate(o);
    }
}

TEST_F(BootFlowTest, LoadMidLevelWithTheScreenAlreadyUpLoadsAtOnce) {
    engine::Engine e;
    e.Scenes().Register("Loading", [](engine::Scene&) {});
    engine::GameObject* o = e.CreateGameObject("Loader");
    o->SetActive(false);
    engine::GameObject* screenObject = e.CreateGameObject("Screen", o->GetTransform());
    auto* screen = screenObject->AddComponent<calyx::UI_LoadingBase>();
    auto* loader = o->AddComponent<calyx::LevelLoader>();
    loader->SetAsync(false);
    o->SetActive(true);
    e.Step();
    ASSERT_EQ(loader->LoadingScreen(), screen);
    screen->Show();
    e.Run(3);
    ASSERT_TRUE(screen->IsShown());
    ASSERT_FALSE(screen->IsShowing());
    e.Scenes().DontDestroyOnLoad(o);
    loader->LoadMidLevel("MenuLevel");
    EXPECT_EQ(Active(e), "Loading");
    EXPECT_EQ(calyx::LoadingData::Of(e).LevelToLoad(), "MenuLevel");
}

TEST(LoadingEyes, PingPongWithEachEyeBehindTheOneBefore) {
    // 4 frames, offset 1: the sequence 0 1 2 3 3 2 1 0 ...
    struct Case {
        int a, eye, expected;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {3, 0, 3}, {4, 0, 3}, {5, 0, 2}, {5, 1, 3}, {7, 0, 0}, {8, 0, 0},
                                            {0, 1, 0}, {1, 1, 0}, {13, 0, 2}}) {
        EXPECT_EQ(UI_LoadingEyes::EyeFrame(c.a, c.eye, 1, 4), c.expected) << "a=" << c.a << " eye=" << c.eye;
    }
}

TEST(GenericVideo, PlayingCoversThePreparationAndSkipEndsItAtOnce) {
    engine::Engine e;
    engine::GameObject* o = e.CreateGameObject("Video");
    o->SetActive(false);
    auto* engineVideo = o->AddComponent<engine::VideoPlayer>();
    engine::VideoClip clip;
    clip.length = 0.5;
    engineVideo->SetClip(clip);
    auto* video = o->AddComponent<calyx::GenericVideoPlayer>();
    video->Play();
    EXPECT_TRUE(o->ActiveSelf()) << "Play activates the player's object";
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_FALSE(engineVideo->IsPrepared());
    EXPECT_DOUBLE_EQ(video->Length(), 0.5);
    int frames = 0;
    while (video->IsPlaying() && frames < 120) {
        e.Step();
        ++frames;
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 34);
    video->Play();
    e.Step();
    video->Skip();
    EXPECT_FALSE(video->IsPlaying());
}

}  // namespace
}  // namespace duskmere
