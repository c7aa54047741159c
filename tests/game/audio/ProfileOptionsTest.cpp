#include "game/profile/ProfileOptions.h"

#include <gtest/gtest.h>

#include <memory>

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
