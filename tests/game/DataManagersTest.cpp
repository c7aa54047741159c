#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/match/LevelDataManager.h"
#include "game/towers/PowerUpDataManager.h"
#include "game/towers/TowerDataManager.h"

namespace duskmere {
namespace {

std::shared_ptr<const ContentLibrary> Shipped() {
    static std::shared_ptr<const ContentLibrary> library = ContentLoader::Load(build::kSourceContentDir).Library();
    return library;
}

TEST(DataManagers, TemplateLocationsFollowKindNames) {
    EXPECT_EQ(EnemyDataManager::GetTemplateLocation(eEnemyType::Misstep), "Enemies/Misstep");
    EXPECT_EQ(EnemyDataManager::GetTemplateLocation(static_cast<eEnemyType>(17)), "Enemies/Misstep");
    EXPECT_EQ(EnemyDataManager::GetTemplateLocation(eEnemyType::HalfStep), "Enemies/HalfStep");
    EXPECT_EQ(TowerDataManager::GetTemplateLocation(eTowerType::Zapper), "Towers/Zapper/Zapper");
}

TEST(DataManagers, ServeTheLoadedTablesByKind) {
    ASSERT_NE(Shipped(), nullptr);
    EnemyDataManager enemies(Shipped());
    TowerDataManager towers(Shipped());
    PowerUpDataManager powerUps(Shipped());
    LevelDataManager levels(Shipped());

    EXPECT_EQ(EnemyDataManager::Enemies().size(), static_cast<std::size_t>(kEnemyTypeCount));
    EXPECT_EQ(EnemyDataManager::GetEnemy(eEnemyType::Parasol).EnemyType(), eEnemyType::Parasol);
    EXPECT_EQ(TowerDataManager::GetTower(eTowerType::Ice).TowerType(), eTowerType::Ice);
    EXPECT_EQ(PowerUpDataManager::GetPowerUp(ePowerUpType::GoodNight).PowerUpType(), ePowerUpType::GoodNight);
    EXPECT_EQ(LevelDataManager::Levels().size(), 4u);
    // Until the localization tables arrive the texts are the keys.
    EXPECT_EQ(TowerDataManager::GetLocalizationName(eTowerType::Laser), "TOWER_LASER_NAME");
    EXPECT_EQ(TowerDataManager::GetLocalizationDescription(eTowerType::Laser), "TOWER_LASER_DESC");
    EXPECT_EQ(PowerUpDataManager::GetLocalizationDescription(ePowerUpType::Fart), "POWERUP_FART_DESC");
}

TEST(DataManagers, UnknownKindLogsAndFallsBackToAnEmptyRecord) {
    EnemyDataManager enemies(Shipped());
    TowerDataManager towers(Shipped());
    engine::LogCapture log;
    EXPECT_EQ(EnemyDataManager::GetEnemy(eEnemyType::COUNT).EnemyType(), eEnemyType::INVALID);
    EXPECT_TRUE(TowerDataManager::GetTower(eTowerType::INVALID).Levels().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EnemyDataManager - GetEnemy()."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TowerDataManager - GetTower()."));
}

TEST(DataManagers, WithoutAnInstanceTheTablesAreEmpty) {
    ASSERT_EQ(LevelDataManager::Instance(), nullptr);
    EXPECT_TRUE(LevelDataManager::Levels().empty());
    engine::LogCapture log;
    EXPECT_EQ(EnemyDataManager::GetEnemy(eEnemyType::HalfStep).Life(), 0.0f);
}

TEST(DataManagers, FirstInstanceWinsAndALaterOneStaysOut) {
    auto first = std::make_unique<LevelDataManager>(Shipped());
    {
        LevelDataManager second(nullptr);
        EXPECT_EQ(LevelDataManager::Instance(), first.get());
        EXPECT_FALSE(second.IsInstance());
        EXPECT_EQ(LevelDataManager::Levels().size(), 4u);
    }
    // The later one going away leaves the first in place.
    EXPECT_EQ(LevelDataManager::Instance(), first.get());
    first.reset();
    EXPECT_EQ(LevelDataManager::Instance(), nullptr);
}

}  // namespace
}  // namespace duskmere
