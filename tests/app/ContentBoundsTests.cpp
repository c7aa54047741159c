// Numbers no designer would give: `content check` and the game's own loader refuse them,
// naming the file and the field, instead of building a level without end.

#include <gtest/gtest.h>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One edit to the shipped content and the complaint it must cause. The kind names both the test
// and its temporary directory, so it must be unique and hold only letters, digits and underscores.
// The file is relative to the content folder.
struct BoundCase {
    const char* kind;
    const char* file;
    std::function<void(json&)> edit;
    std::string expected;  // the start of one line of the report
};

json ZigZag() {
    // Every point inside the board, the route far too long.
    json path = json::array({{0.0, 6.5}});
    // The x values run 40, -40, 40, -40, all within the limit of 50. The way in is about 52.2
    // units, the three crossings 80 each and the way out about 52.8, together the 345 that the
    // report must name.
    for (int i = 0; i < 4; ++i) path.push_back({i % 2 ? -40.0 : 40.0, 40.0});
    path.push_back({0.0, 5.5});
    return path;
}

// Each case breaks one limit, so the expected line can name the exact field, the limit and the
// value found. The edits index into the shipped files: a non-const json adds a missing key, or
// fills an array with nulls up to the index, instead of failing, so content that loses such an
// entry makes the case test something else.
std::vector<BoundCase> Cases() {
    const char* board = "boards/Board_W1_L1.json";
    const char* level = "levels/level_00.json";
    return {
        {"coordinate", board, [](json& j) { j["spawnPoints"][0]["position"][0] = 1e7; },
         "boards/Board_W1_L1.json: spawnPoints[0].position[0]: must be at most 50 world units, got 10000000"},
        {"route_coordinate", "boards/Board_W1_L4.json", [](json& j) { j["enemyRoutes"]["ghost"][0][0][1] = -1e7; },
         "boards/Board_W1_L4.json: enemyRoutes.ghost[0][0][1]: must be at least -50 world units, got -10000000"},
        {"ring_radius", board, [](json& j) { j["rings"][0]["radius"] = 1e7; },
         "boards/Board_W1_L1.json: rings[0].radius: must be at most 40 world units, got 10000000"},
        {"route_length", board, [](json& j) { j["spawnPoints"][0]["path"] = ZigZag(); },
         "boards/Board_W1_L1.json: spawnPoints[0].path: is 345 world units long, at most 200 are allowed"},
        {"waypoint_count", board,
         [](json& j) {
             json path = json::array();
             // The points go from y 6.5 down to 5.5 in steps of 0.002. The whole route is one unit
             // long, far below the length limit, and 501 points is one more than allowed, so the
             // count alone is at fault.
             for (int i = 0; i < 501; ++i) path.push_back({0.0, 6.5 - i / 500.0});
             j["spawnPoints"][0]["path"] = path;
         },
         "boards/Board_W1_L1.json: spawnPoints[0].path: holds 501 entries, at most 500 are allowed"},
        {"snap_angle", board, [](json& j) { j["rings"][0]["snapAngle"] = 1e-30; },
         "boards/Board_W1_L1.json: rings[0].snapAngle: must be at least 1 degrees, got 1e-30"},
        {"slot_angle", board, [](json& j) { j["rings"][0]["slots"][2]["angle"] = 1e38; },
         "boards/Board_W1_L1.json: rings[0].slots[2].angle: must be at most 360 degrees, got 1e+38"},
        {"reach", "towers.json", [](json& j) { j["towers"][0]["levels"][0]["shootDistance"] = 1e38; },
         "towers.json: towers[0].levels[0].shootDistance: must be at most 50 world units, got 1e+38"},
        {"enemy_speed", "enemies.json", [](json& j) { j["enemies"][0]["speed"] = 1e38; },
         "enemies.json: enemies[0].speed: must be at most 20 world units/s, got 1e+38"},
        {"enemy_crawl", "enemies.json", [](json& j) { j["enemies"][0]["speed"] = 1e-30; },
         "enemies.json: enemies[0].speed: must be at least 0.01 world units/s, got 1e-30"},
        {"projectile_speed", "towers.json", [](json& j) { j["towers"][0]["projectileSpeed"] = 1e38; },
         "towers.json: towers[0].projectileSpeed: must be at most 100 world units/s, got 1e+38"},
        {"frequency", "towers.json", [](json& j) { j["towers"][0]["shootFrequency"] = 1e-30; },
         "towers.json: towers[0].shootFrequency: must be at least 0.01 per second, got 1e-30"},
        {"spawn_delay", level, [](json& j) { j["waves"][0]["spawns"][0]["delay"] = 1e19; },
         "levels/level_00.json: waves[0].spawns[0].delay: must be at most 3600 s, got 1e+19"},
        {"wave_delay", level, [](json& j) { j["waves"][1]["delay"] = 1e19; },
         "levels/level_00.json: waves[1].delay: must be at most 3600 s, got 1e+19"},
        {"effect_duration", "towers.json", [](json& j) { j["towers"][3]["levels"][0]["eotDuration"] = 1e19; },
         "towers.json: towers[3].levels[0].eotDuration: must be at most 3600 s, got 1e+19"},
        {"bonus_time", level, [](json& j) { j["specialElements"][0]["time"] = 1e19; },
         "levels/level_00.json: specialElements[0].time: must be at most 3600 s, got 1e+19"},
        {"lives", level, [](json& j) { j["lives"] = 1000000000; },
         "levels/level_00.json: lives: must be at most 1000 lives, got 1000000000"},
        {"enemy_damage", "enemies.json", [](json& j) { j["enemies"][0]["damage"] = 5000; },
         "enemies.json: enemies[0].damage: must be at most 1000 lives, got 5000"},
        {"money", level, [](json& j) { j["money"] = 2000000000; },
         "levels/level_00.json: money: must be at most 1000000 coins, got 2000000000"},
        {"cost", "towers.json", [](json& j) { j["towers"][1]["levels"][2]["cost"] = 2000000000; },
         "towers.json: towers[1].levels[2].cost: must be at most 1000000 coins, got 2000000000"},
        {"enemy_life", "enemies.json", [](json& j) { j["enemies"][0]["life"] = 1e38; },
         "enemies.json: enemies[0].life: must be at most 1000000, got 1e+38"},
        {"buff_factor", "enemies.json", [](json& j) { j["enemies"][10]["eot"] = 1e38; },
         "enemies.json: enemies[10].eot: must be at most 100, got 1e+38"},
        {"chain_length", "towers.json", [](json& j) { j["towers"][8]["levels"][0]["maxChainLength"] = 1000000; },
         "towers.json: towers[8].levels[0].maxChainLength: must be at most 100 enemies, got 1000000"},
        {"wave_count", level,
         [](json& j) {
             json waves = json::array();
             // Copies of a wave that is valid by itself, one more than the 100 allowed, leave the
             // number of waves as the thing to report.
             for (int i = 0; i < 101; ++i) waves.push_back(j["waves"][0]);
             j["waves"] = waves;
         },
         "levels/level_00.json: waves: holds 101 entries, at most 100 are allowed"},
        {"particle_size", "particles.json", [](json& j) { j["looks"][0]["size"] = {0.1, 1e7}; },
         "particles.json: looks[0].size[1]: must be at most 10 world units, got 10000000"},
        {"particle_lifetime", "particles.json", [](json& j) { j["looks"][0]["lifetime"] = {0.1, 1e19}; },
         "particles.json: looks[0].lifetime[1]: must be at most 3600 s, got 1e+19"},
        {"particle_rate", "particles.json", [](json& j) { j["looks"][0]["rate"] = 1e9; },
         "particles.json: looks[0].rate: must be at most 1000 per second, got 1000000000"},
        {"particle_pool", "particles.json", [](json& j) { j["looks"][0]["maxParticles"] = 2000000000; },
         "particles.json: looks[0].maxParticles: must be at most 1000 particles, got 2000000000"},
    };
}

// Runs once for each entry of Cases(). Every run edits its own copy of the content, so a bad
// number can't reach the shipped files or another case.
class ContentBounds : public ::testing::TestWithParam<BoundCase> {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir(std::string("bounds-") + GetParam().kind);
        fs::copy(duskmere::build::kSourceContentDir, Content(), fs::copy_options::recursive);
        json j;
        // The reading stream closes at the end of this statement, before the same file is opened
        // for writing below. The edit works on the parsed tree, and the file is then written out
        // whole, so its layout changes but its other values stay.
        std::ifstream(Content() / GetParam().file) >> j;
        GetParam().edit(j);
        std::ofstream(Content() / GetParam().file) << j.dump(1);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Content() const { return m_dir / "content"; }
    // The content folder is appended to whatever command is given, so no run through this method
    // can check the shipped content by mistake.
    testsupport::RunResult Run(const std::string& args) {
        return testsupport::RunCaptured(std::string(DUSKMERE_BINARY) + " " + args + " --content-dir " +
                                            Content().string(), m_dir);
    }

    fs::path m_dir;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would appear in test listings and failures as raw bytes.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.kind; }

TEST_P(ContentBounds, ContentCheckNamesFileAndFieldAndFails) {
    testsupport::RunResult r = Run("content check");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // The line break and two spaces in front pin the expected text to the start of an indented
    // report line. Text after it is allowed, since the expectation holds only the start.
    EXPECT_NE(r.err.find("\n  " + GetParam().expected), std::string::npos) << r.err;
}

// The name generator puts the kind in the test name in place of a running index, so a failure or a
// filter names the limit at stake.
INSTANTIATE_TEST_SUITE_P(Kinds, ContentBounds, ::testing::ValuesIn(Cases()),
                         [](const auto& kCase) { return std::string(kCase.param.kind); });

// The game loads through the same checks: the coordinate that used to take every byte of
// memory building the level now stops the start with the same line.
TEST(ContentBoundsInTheGame, AHeadlessMatchRefusesTheLevel) {
    // There is no fixture here, so the test removes its own directory at the end. The checks are
    // EXPECTs, which let it get there after a failure.
    fs::path dir = testsupport::FreshTempDir("bounds-game");
    fs::copy(duskmere::build::kSourceContentDir, dir / "content", fs::copy_options::recursive);
    json j;
    std::ifstream(dir / "content" / "boards/Board_W1_L1.json") >> j;
    // The x of the first route point, a different field from the spawn position that the
    // coordinate case changes.
    j["spawnPoints"][0]["path"][0][0] = 1e7;
    std::ofstream(dir / "content" / "boards/Board_W1_L1.json") << j.dump(1);
    // The data folder is inside the temporary directory too, which keeps the run away from the
    // player's own profile.
    testsupport::RunResult r = testsupport::RunCaptured(
        std::string(DUSKMERE_BINARY) + " --headless --level 0 --data-dir " + (dir / "data").string() +
            " --content-dir " + (dir / "content").string(), dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("boards/Board_W1_L1.json: spawnPoints[0].path[0][0]: must be at most 50"), std::string::npos)
        << r.err;
    fs::remove_all(dir);
}

}  // namespace
