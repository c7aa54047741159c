#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/towers/PowerUpDataManager.h"
#include "game/towers/TowerDataManager.h"

namespace duskmere {
namespace {

// The loaded content carries its localization tables, and the data managers hand out
// their texts.
TEST(LocalizedData, ManagersGiveTheTextsOfTheirKeys) {
    auto library = ContentLoader::Load(build::kSourceContentDir).Library();
    ASSERT_NE(library, nullptr);
    engine::Engine engine;
    engine::GameObject* tables = engine.CreateGameObject("DataTables");
    tables->AddComponent<EnemyDataManager>(library);
    tables->AddComponent<TowerDataManager>(library);
    tables->AddComponent<PowerUpDataManager>(library);

    ASSERT_NE(calyx::LocalizationManager::Instance(), nullptr);
    EXPECT_EQ(TowerDataManager::GetLocalizationName(eTowerType::Laser), "Moonbeam");
    EXPECT_EQ(TowerDataManager::GetLocalizationDescription(eTowerType::Base), "Throws pebbles at the nearest enemy.");
    EXPECT_FALSE(TowerDataManager::GetLocalizationLongDescription(eTowerType::Zapper).empty());
    EXPECT_EQ(PowerUpDataManager::GetLocalizationName(ePowerUpType::Fart), "Stink Cloud");
    EXPECT_EQ(EnemyDataManager::GetLocalizationName(eEnemyType::HalfStep), "Half-Step");
    EXPECT_EQ(EnemyDataManager::GetLocalizationType(eEnemyType::GhostBoss), "Boss");
    EXPECT_NE(EnemyDataManager::GetLocalizationDescription(eEnemyType::Misstep), "ENEMY_MISSTEP_DESC");
}

}  // namespace
}  // namespace duskmere
