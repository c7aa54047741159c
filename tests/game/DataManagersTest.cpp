#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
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

// An engine with one object carrying all four managers, as the boot scene has it.
class DataManagers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Shipped(), nullptr);
        m_oTables = m_engine.CreateGameObject("DataTables");
        m_oTables->AddComponent<EnemyDataManager>(Shipped());
        m_oTables->AddComponent<TowerDataManager>(Shipped());
        m_oTables->AddComponent<PowerUpDataManager>(Shipped());
        m_oTables->AddComponent<LevelDataManager>(Shipped());
    }
    engine::Engine m_engine;
    engine::GameObject* m_oTables = nullptr;
};

TEST(DataManagerPaths, TemplateLocationsFollowKindNames) {
    EXPECT_EQ(EnemyDataManager::GetTemplateLocation(static_cast<eEnemyType>(17)), "Enemies/Misstep");
    EXPECT_EQ(EnemyDataManager::GetTemplateLocation(eEnemyType::HalfStep), "Enemies/HalfStep");
    EXPECT_EQ(TowerDataManager::GetTemplateLocation(eTowerType::Zapper), "Towers/Zapper/Zapper");
}

TEST_F(DataManagers, ServeTheLoadedTablesByKind) {
    EXPECT_EQ(EnemyDataManager::Enemies().size(), static_cast<std::size_t>(kEnemyTypeCount));
    EXPECT_EQ(EnemyDataManager::GetEnemy(eEnemyType::Parasol).EnemyType(), eEnemyType::Parasol);
    EXPECT_EQ(TowerDataManager::GetTower(eTowerType::Ice).TowerType(), eTowerType::Ice);
    EXPECT_EQ(PowerUpDataManager::GetPowerUp(ePowerUpType::GoodNight).PowerUpType(), ePowerUpType::GoodNight);
    EXPECT_EQ(LevelDataManager::Levels().size(), 4u);
}

TEST_F(DataManagers, UnknownKindLogsAndFallsBackToAnEmptyRecord) {
    engine::LogCapture log;
    EXPECT_EQ(EnemyDataManager::GetEnemy(eEnemyType::COUNT).EnemyType(), eEnemyType::INVALID);
    EXPECT_TRUE(TowerDataManager::GetTower(eTowerType::INVALID).Levels().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EnemyDataManager - GetEnemy()."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TowerDataManager - GetTower()."));
}

TEST(DataManagerInstance, WithoutAnInstanceTheTablesAreEmpty) {
    ASSERT_EQ(LevelDataManager::Instance(), nullptr);
    EXPECT_TRUE(LevelDataManager::Levels().empty());
    engine::LogCapture log;
    EXPECT_EQ(EnemyDataManager::GetEnemy(eEnemyType::HalfStep).Life(), 0.0f);
}

TEST_F(DataManagers, ALaterManagerDestroysItsOwnObjectAndTheFirstStays) {
    LevelDataManager* first = LevelDataManager::Instance();
    EnemyDataManager* firstEnemies = EnemyDataManager::Instance();
    ASSERT_NE(first, nullptr);
    engine::GameObject* later = m_engine.CreateGameObject("LaterTables");
    engine::Ref<engine::GameObject> laterRef(later);
    later->AddComponent<LevelDataManager>(nullptr);
    later->AddComponent<EnemyDataManager>(nullptr);
    EXPECT_EQ(LevelDataManager::Instance(), first);

    m_engine.Step();
    EXPECT_EQ(laterRef.Get(), nullptr);
    EXPECT_EQ(LevelDataManager::Instance(), first);
    EXPECT_EQ(EnemyDataManager::Instance(), firstEnemies);
    EXPECT_EQ(LevelDataManager::Levels().size(), 4u);

    // Once the first goes, the tables are gone with it.
    m_engine.Destroy(m_oTables);
    m_engine.Step();
    EXPECT_EQ(LevelDataManager::Instance(), nullptr);
    EXPECT_EQ(EnemyDataManager::Instance(), nullptr);
    EXPECT_TRUE(LevelDataManager::Levels().empty());
}

}  // namespace
}  // namespace duskmere
