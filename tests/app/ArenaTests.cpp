// The arena: one enemy of every kind sent down the two-ring board, played to the end by the
// idle and the greedy bot. Every kind enters and leaves the field, and the summary's counts
// add up: each enemy that entered (generated ones and split parts included) was killed or
// reached Bodrin, unless the match was lost first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/HeadlessMatch.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/core/EnemyType.h"
#include "game/profile/DataManager.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace duskmere {
namespace {

// The world-1 two-ring level with one wave of every kind, and coins enough to build.
nlohmann::json ArenaLevel() {
    nlohmann::json j = nlohmann::json::parse(std::ifstream(fs::path(build::kSourceContentDir) / "levels" / "level_03.json"));
    j["money"] = 3000;
    j["lives"] = 400;
    j["towers"] = {"Base", "Ice", "Zapper", "Missile", "Oil", "Wave"};
    j.erase("towerToUnlock");
    j.erase("specialElements");
    nlohmann::json akSpawns = nlohmann::json::array();
    for (int i = 0; i < kEnemyTypeCount; ++i)
        akSpawns.push_back({{"point", i % 3}, {"enemy", std::string(ToString(static_cast<eEnemyType>(i)))}, {"delay", 2.0}});
    j["waves"] = {{{"number", 1}, {"delay", 3}, {"spawns", akSpawns}}};
    for (auto& ring : j["circleSlots"])
        for (auto& slot : ring["slots"]) slot["wave"] = 0;
    return j;
}

class Arena : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir(std::string("arena-") + GetParam());
        test::WriteContent(m_dir / "content", {ArenaLevel()});
        // Bosses a tenth as tough, so a greedy player can see every one of them off.
        const fs::path enemies = m_dir / "content" / "enemies.json";
        nlohmann::json j = nlohmann::json::parse(std::ifstream(enemies));
        for (auto& e : j["enemies"])
            if (IsBossKind(*EnemyTypeFromName(e["enemyType"].get<std::string>())))
                e["life"] = e["life"].get<double>() * 0.1;
        std::ofstream(enemies) << j.dump(2);
    }
    void TearDown() override {
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

TEST_P(Arena, EveryKindEntersAndTheCountsAddUp) {
    DataManager::ResetForTests();
    calyx::SaveLoad::ResetForTests();
    app::Options o;
    o.command = app::Command::Headless;
    o.level = 0;
    o.bot = GetParam();
    o.seed = 3;
    o.maxMinutes = 20;
    o.dataDir = (m_dir / "data").string();
    o.contentDir = (m_dir / "content").string();
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadlessMatch(o, out, err, nullptr), 0) << err.str();
    const nlohmann::json s = nlohmann::json::parse(out.str());
    SCOPED_TRACE(out.str());
    std::cout << out.str();
    const std::string result = s["result"];
    ASSERT_NE(result, "timeout");
    const int iSpawned = s["enemiesSpawned"], iKilled = s["enemiesKilled"], iArrived = s["enemiesReachedCenter"];
    EXPECT_GE(iSpawned, kEnemyTypeCount);
    EXPECT_LE(iKilled + iArrived, iSpawned);
    if (result == "success") {
        EXPECT_EQ(iKilled + iArrived, iSpawned) << "every enemy that entered left the field";
        EXPECT_GT(iSpawned, kEnemyTypeCount) << "the generator's brood and the split parts count too";
    }
    if (o.bot == "idle") {
        EXPECT_EQ(iKilled, 0);
        EXPECT_EQ(result, "gameover") << "a boss at Bodrin takes every life";
    } else {
        EXPECT_GT(iKilled, 0);
        EXPECT_GT(s["towersBuilt"].get<int>(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bots, Arena, ::testing::Values("idle", "greedy"));

}  // namespace
}  // namespace duskmere
