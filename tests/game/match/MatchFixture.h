#pragma once
// A content folder made for match tests: the shipped enemy, tower and power-up tables and
// boards, with levels written by the test. The data tables are served from a kept object,
// and the save lives in a temporary directory.

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/match/LevelDataManager.h"
#include "game/profile/DataManager.h"
#include "game/towers/PowerUpDataManager.h"
#include "game/towers/TowerDataManager.h"

namespace duskmere::test {

// A level with no waves on the first board unless the caller fills more in.
inline nlohmann::json Level(int iLives = 20, std::string sUnlock = "", int iMoney = 100) {
    nlohmann::json j = {{"backgroundLevelName", "Board_W1_L1"},
                        {"lives", iLives},
                        {"circles", 1},
                        {"money", iMoney},
                        {"moneyPerSkipSecond", 1.0},
                        {"userTowers", 1},
                        {"towers", {"Base"}},
                        {"circleSlots", {{{"circleId", 1}, {"slots", nlohmann::json::array()}}}},
                        {"waves", nlohmann::json::array()}};
    if (!sUnlock.empty()) j["towerToUnlock"] = sUnlock;
    return j;
}

// Upgrade costs per tower kind name, replacing the shipped ones (the level count follows).
using TowerCosts = std::vector<std::pair<std::string, std::vector<int>>>;

// Copies the shipped content to dir and replaces its levels (and the costs given).
inline void WriteContent(const std::filesystem::path& dir, const std::vector<nlohmann::json>& akLevels,
                         const TowerCosts& kCosts = {}) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::copy(build::kSourceContentDir, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "levels");
    fs::create_directories(dir / "levels");
    nlohmann::json index = {{"levels", nlohmann::json::array()}};
    for (std::size_t i = 0; i < akLevels.size(); ++i) {
        const std::string name = "level_" + std::to_string(i) + ".json";
        std::ofstream(dir / "levels" / name) << akLevels[i].dump(2);
        index["levels"].push_back(name);
    }
    std::ofstream(dir / "levels" / "index.json") << index.dump();
    if (kCosts.empty()) return;
    nlohmann::json towers = nlohmann::json::parse(std::ifstream(dir / "towers.json"));
    for (auto& t : towers["towers"]) {
        for (const auto& [sName, aiCosts] : kCosts) {
            if (t["towerType"] != sName) continue;
            nlohmann::json level = t["levels"][0];
            t["levels"] = nlohmann::json::array();
            for (int iCost : aiCosts) {
                level["cost"] = iCost;
                t["levels"].push_back(level);
            }
        }
    }
    std::ofstream(dir / "towers.json") << towers.dump(2);
}

class MatchFixture : public ::testing::Test {
protected:
    // Fills m_kContent from the levels; fails the test on content errors.
    void UseLevels(const std::vector<nlohmann::json>& akLevels, const TowerCosts& kCosts = {}) {
        WriteContent(m_dir / "content", akLevels, kCosts);
        ContentLoadResult r = ContentLoader::Load(m_dir / "content");
        ASSERT_TRUE(r.Ok()) << r.Summary();
        m_kContent = r.Library();
        engine::GameObject* oTables = m_engine->CreateGameObject("DataTables");
        oTables->AddComponent<EnemyDataManager>(m_kContent);
        oTables->AddComponent<TowerDataManager>(m_kContent);
        oTables->AddComponent<PowerUpDataManager>(m_kContent);
        oTables->AddComponent<LevelDataManager>(m_kContent);
        m_engine->Scenes().DontDestroyOnLoad(oTables);
    }

    void SetUp() override {
        m_dir = testsupport::FreshTempDir("match-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir / "data");
        calyx::SaveLoad::ResetForTests();
        calyx::SaveLoad::SetDataDirectory((m_dir / "data").string());
        DataManager::ResetForTests();
        m_engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        m_engine.reset();
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<engine::Engine> m_engine;
    std::shared_ptr<const ContentLibrary> m_kContent;
};

}  // namespace duskmere::test
