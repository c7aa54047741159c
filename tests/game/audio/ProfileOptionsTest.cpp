#include "game/profile/ProfileOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/HapticManager.h"
#include "game/profile/DataManager.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace duskmere {
namespace {

class ProfileOptionsTest : public calyx::test::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        DataManager::ResetForTests();
        ProfileOptions::Install();
    }
    void TearDown() override {
        calyx::PlayerOptions::ResetForTests();
        DataManager::ResetForTests();
        SaveStoreFixture::TearDown();
    }
    // What the next run of the game reads from the file.
    void Reload() {
        FreshProcess();
        DataManager::ResetForTests();
        DataManager::Load();
    }
};

TEST_F(ProfileOptionsTest, TheProfilesVolumeStepIsTheDevicesVolume) {
    // A volume never set (0) or out of range plays at full volume.
    const std::pair<std::int32_t, float> cases[] = {{0, 1.0f}, {1, 0.1f}, {5, 0.5f}, {10, 1.0f}, {11, 1.0f}, {-3, 1.0f}};
    for (const auto& [stored, heard] : cases) {
        DataManager::Instance().SetVolume(stored);
        EXPECT_FLOAT_EQ(calyx::PlayerOptions::Get().Volume(), heard) << stored;
    }
    engine::Engine engine;
    engine.CreateGameObject("Audio")->AddComponent<calyx::AudioManager>();
    DataManager::Instance().SetVolume(4);
    engine.Step();
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(engine).Silent().MasterVolume(), 0.4f);
}

TEST_F(ProfileOptionsTest, SoundAndMusicTogglesWriteTheProfileAndSaveIt) {
    engine::Engine engine;
    engine::AudioClipPtr track = engine::AudioSystem::Of(engine).RegisterClip("Track", 10.0f);
    engine.CreateGameObject("Audio")->AddComponent<calyx::AudioManager>();
    calyx::AudioManager::PlayMusic(track, false);

    calyx::AudioManager::TurnSFX(false);
    EXPECT_FALSE(DataManager::Instance().Sound());
    Reload();
    EXPECT_FALSE(DataManager::Instance().Sound());
    EXPECT_TRUE(DataManager::Instance().Music());
    EXPECT_FALSE(calyx::AudioManager::IsSoundActive());

    calyx::AudioManager::TurnMusic(false);
    Reload();
    EXPECT_FALSE(DataManager::Instance().Music());
    EXPECT_FALSE(calyx::AudioManager::IsAudioActive());

    calyx::AudioManager::TurnAudio(true);
    Reload();
    EXPECT_TRUE(DataManager::Instance().Music());
    EXPECT_TRUE(DataManager::Instance().Sound());
}

TEST_F(ProfileOptionsTest, HapticOptionIsTheProfilesAndTheCallerSaves) {
    calyx::HapticManager::SetHapticActive(false);
    EXPECT_FALSE(DataManager::Instance().Haptic());
    EXPECT_FALSE(calyx::HapticManager::IsHapticActive());
    Reload();
    EXPECT_TRUE(DataManager::Instance().Haptic());  // not saved yet
    calyx::HapticManager::SetHapticActive(false);
    DataManager::Save();
    Reload();
    EXPECT_FALSE(calyx::HapticManager::IsHapticActive());
}

}  // namespace
}  // namespace duskmere
