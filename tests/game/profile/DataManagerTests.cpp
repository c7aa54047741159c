/*
 * Checks the player's profile in DataManager: its starting values, the rules of its setters and
 * unlocks, and the way it goes to the save file and back. The profile is static state shared by
 * all callers, so the tests that read a file back call Restart between saving and loading; without
 * it they would see only the values still in memory. ToJson serves as a snapshot of the whole
 * profile for comparing before and after. Where a file must lack entries or hold odd ones, it is
 * written through SaveLoad directly, past DataManager.
 */
#include "game/profile/DataManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/profile/ProfileFixture.h"

namespace duskmere {
namespace {

using calyx::SaveLoad;

class DataManagerTest : public test::ProfileFixture {
protected:
    // A file holding exactly these entries, written through the store.
    template <class Fill>
    void WriteFile(Fill fill) {
        // Sets entries in the store without touching DataManager, so every key that fill leaves
        // out is missing from the file. The restart then makes the test's Load read that file.
        fill();
        ASSERT_TRUE(SaveLoad::Save());
        Restart();
    }
};

TEST_F(DataManagerTest, FirstRunIsAFreshProfile) {
    DataManager::Load();
    const DataManager& p = DataManager::Instance();
    EXPECT_TRUE(DataManager::IsTowerUnlocked(eTowerType::Base));
    // Starts at 1 to leave out Base, the one tower a new player owns.
    for (int t = 1; t < kTowerTypeCount; ++t) EXPECT_FALSE(DataManager::IsTowerUnlocked(static_cast<eTowerType>(t)));
    EXPECT_EQ(DataManager::UnlockedTowers(), std::vector<eTowerType>{eTowerType::Base});
    EXPECT_EQ(DataManager::NextLevel(), 0);
    EXPECT_TRUE(p.Music());
    EXPECT_TRUE(p.Sound());
    EXPECT_TRUE(p.Haptic());
    EXPECT_EQ(p.Language(), LanguageCode::EN);
    EXPECT_EQ(DataManager::GetGainedStars(), 0);
    EXPECT_EQ(p.LastSave(), SaveLoad::CurrentTime());
    EXPECT_FALSE(DataManager::CanUpgradeTower());
    EXPECT_FALSE(DataManager::HasSeenEnemy(eEnemyType::HalfStep));
}

TEST_F(DataManagerTest, StarsKeepTheBest) {
    DataManager::SetLevelStars(3, 2);
    // A worse result is ignored: level 3 goes from 2 to 2 to 3. With the 2 stars of level 23, the
    // last level, the total is 5.
    DataManager::SetLevelStars(3, 1);
    EXPECT_EQ(DataManager::GetLevelStars(3), 2);
    DataManager::SetLevelStars(3, 3);
    EXPECT_EQ(DataManager::GetLevelStars(3), 3);
    DataManager::SetLevelStars(23, 2);
    EXPECT_EQ(DataManager::GetGainedStars(), 5);
}

TEST_F(DataManagerTest, EveryFieldSurvivesSaveAndLoad) {
    DataManager& p = DataManager::Instance();
    p.SetLevel(7);
    p.SetCoins(1234);
    // Music, sound and haptic are on in a fresh profile, so they are switched off here; otherwise
    // a lost entry would go unnoticed. The negative volume shows that the sign survives.
    p.SetHaptic(false);
    p.SetMusic(false);
    p.SetSound(false);
    p.SetVolume(-4);
    p.SetLanguage(LanguageCode::PT_BR);
    DataManager::EnemySeen(eEnemyType::HeavyFootBoss);
    DataManager::UnlockTower(eTowerType::Zapper);
    DataManager::UnlockTower(eTowerType::Ice);
    DataManager::UnlockPowerUp(ePowerUpType::Upgrade);
    DataManager::UnlockTutorial(eTutorial::TurnBattleground);
    DataManager::SetLevelStars(0, 3);
    DataManager::SetLevelStars(23, 1);
    DataManager::SetNextLevel(23);
    m_dSeconds = 12.0;
    ASSERT_TRUE(DataManager::Save());
    // Taken after the save, so that it holds the LastSave time which the save has just set and the
    // loaded profile must match.
    const auto saved = DataManager::ToJson();
    EXPECT_EQ(saved["LastSave"], SaveLoad::LastSaveTime());

    Restart();
    DataManager::Load();
    EXPECT_EQ(DataManager::ToJson(), saved);
    // The list follows the order of the tower types, not of the unlocking: Zapper was unlocked
    // before Ice.
    EXPECT_EQ(DataManager::UnlockedTowers(),
              (std::vector<eTowerType>{eTowerType::Base, eTowerType::Ice, eTowerType::Zapper}));
    EXPECT_TRUE(DataManager::CanTurnBattleground());
    EXPECT_EQ(DataManager::Instance().Language(), LanguageCode::PT_BR);
}

TEST_F(DataManagerTest, ToJsonHasExactlyTheProfileKeys) {
    const auto json = DataManager::ToJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    // Comparing vectors pins the order of the keys as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"LastSave", "Level", "Coins", "Haptic", "Music", "Sound", "Volume",
                                              "Language", "NextLevel", "Enemies", "Towers", "PowerUps", "Tutorials",
                                              "Stars"}));
    EXPECT_EQ(json["Language"], 44);
    // The lists have their full length even in a fresh profile, one entry for each enemy, tower
    // and so on, locked or not.
    EXPECT_EQ(json["Enemies"].size(), 23u);
    EXPECT_EQ(json["Towers"].size(), 9u);
    EXPECT_EQ(json["PowerUps"].size(), 6u);
    EXPECT_EQ(json["Tutorials"].size(), 4u);
    EXPECT_EQ(json["Stars"].size(), 24u);
}

TEST_F(DataManagerTest, MissingKeysTakeTheLoadDefaults) {
    WriteFile([] {
        SaveLoad::SetLong("Coins", 5);
        // Two of four entries: the given ones are kept and the rest are filled up as locked, so a
        // file with a shorter list still loads. The single star entry below grows to 24 in the
        // same way.
        SaveLoad::SetList<bool>("Tutorials", {true, true});
        SaveLoad::SetList<std::int16_t>("Stars", {2});
        SaveLoad::SetList<std::int32_t>("Towers", {1, 1});  // wrong element type: ignored
    });
    DataManager::Load();
    const DataManager& p = DataManager::Instance();
    // A file without a language gives N, while a first run without any file gives EN.
    EXPECT_EQ(p.Language(), LanguageCode::N);
    EXPECT_EQ(p.Coins(), 5);
    EXPECT_TRUE(p.Music());
    EXPECT_TRUE(DataManager::HasUnlockedTutorial(eTutorial::UpgradeTower));
    EXPECT_FALSE(DataManager::HasUnlockedTutorial(eTutorial::TurnBattleground));
    EXPECT_FALSE(DataManager::HasUnlockedTutorial(eTutorial::ActivateSlot));
    EXPECT_EQ(DataManager::ToJson()["Tutorials"].size(), 4u);
    EXPECT_EQ(DataManager::ToJson()["Stars"].size(), 24u);
    EXPECT_EQ(DataManager::GetLevelStars(0), 2);
    EXPECT_EQ(DataManager::UnlockedTowers(), std::vector<eTowerType>{eTowerType::Base});
}

TEST_F(DataManagerTest, ResetLeavesAFreshFile) {
    DataManager::Instance().SetCoins(50);
    DataManager::UnlockAllTowers();
    DataManager::UnlockAllEnemies();
    DataManager::UnlockAllTutorials();
    // Reset writes the file itself, so no Save follows before the restart.
    DataManager::Reset();
    const auto fresh = DataManager::ToJson();
    EXPECT_EQ(fresh["Coins"], 0);

    Restart();
    DataManager::Load();
    EXPECT_EQ(DataManager::ToJson(), fresh);
    EXPECT_EQ(DataManager::UnlockedTowers(), std::vector<eTowerType>{eTowerType::Base});
    // EN and not N shows that the reset wrote a complete profile, not a file with missing keys.
    EXPECT_EQ(DataManager::Instance().Language(), LanguageCode::EN);
}

TEST_F(DataManagerTest, UnlockAllSavesAtOnce) {
    // Nothing here calls Save, so the towers can only come back if unlocking them all wrote the
    // file.
    DataManager::UnlockAllTowers();
    Restart();
    DataManager::Load();
    EXPECT_EQ(DataManager::UnlockedTowers().size(), static_cast<std::size_t>(kTowerTypeCount));
}

TEST_F(DataManagerTest, CoinChangesAreRaisedBeforeTheyAreStored) {
    WriteFile([] { SaveLoad::SetLong("Coins", 150); });
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    // Creates the profile before the handler is added, so the change seen on loading runs from 0
    // to 150.
    DataManager::Instance();  // a profile holding 0
    DataManager::OnCoinValueChange.Subscribe([&](std::int64_t old, std::int64_t diff) {
        seen.emplace_back(old, diff);
        // The event comes before the new value is stored, so a handler that reads Coins still gets
        // the old one and must add the difference: 150 and -50 for the change to 100.
        EXPECT_EQ(DataManager::Instance().Coins(), old);
    });
    DataManager::Load();
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 150}}));
    DataManager::Instance().SetCoins(100);
    EXPECT_EQ(seen.back(), (std::pair<std::int64_t, std::int64_t>{150, -50}));
}

TEST_F(DataManagerTest, BadIndicesAreLoggedNotWrittenPastTheArrays) {
    engine::LogCapture log;
    DataManager::EnemySeen(eEnemyType::INVALID);
    DataManager::UnlockTower(eTowerType::COUNT);
    DataManager::SetLevelStars(DataManager::Levels, 3);
    EXPECT_FALSE(DataManager::HasSeenEnemy(eEnemyType::INVALID));
    EXPECT_EQ(DataManager::GetLevelStars(-1), 0);
    EXPECT_EQ(DataManager::GetGainedStars(), 0);
    // One error for each of the five calls with a bad index, the two reads included. COUNT and
    // Levels are the first values past the end; GetGainedStars takes no index and logs nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
}

TEST(LanguageCode, NumberingAndNames) {
    // A profile stores its language as this number, so changing one would turn saved profiles to
    // another language.
    EXPECT_EQ(static_cast<int>(LanguageCode::N), 0);
    EXPECT_EQ(static_cast<int>(LanguageCode::EN), 44);
    EXPECT_EQ(static_cast<int>(LanguageCode::ZU), 204);
    EXPECT_EQ(static_cast<int>(LanguageCode::PT_BR), 148);
    EXPECT_EQ(ToString(LanguageCode::ZH_TW), "ZH_TW");
    EXPECT_EQ(LanguageCodeFromName("EN"), LanguageCode::EN);
    // An unknown name gives no value and an unknown number an empty name.
    EXPECT_EQ(LanguageCodeFromName("XX"), std::nullopt);
    EXPECT_EQ(ToString(static_cast<LanguageCode>(999)), "");
}

}  // namespace
}  // namespace duskmere
