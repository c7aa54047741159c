#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"

namespace duskmere {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShipped = build::kSourceContentDir;

TEST(ShippedContent, LoadsWithEveryTableInKindOrder) {
    engine::LogCapture log;
    ContentLoadResult result = ContentLoader::Load(kShipped);
    for (const auto& e : result.Errors()) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result.Summary().starts_with(
        "content ok: 23 enemies, 9 towers, 6 power-ups, 4 levels, 4 boards, 7 localization sheets, "))
        << result.Summary();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    const ContentLibrary& k = *result.Library();
    for (int i = 0; i < kEnemyTypeCount; ++i) EXPECT_EQ(static_cast<int>(k.Enemies()[i].EnemyType()), i);
    for (int i = 0; i < kTowerTypeCount; ++i) EXPECT_EQ(static_cast<int>(k.Towers()[i].TowerType()), i);
    for (int i = 0; i < kPowerUpTypeCount; ++i) EXPECT_EQ(static_cast<int>(k.PowerUps()[i].PowerUpType()), i);
    EXPECT_EQ(k.Enemies()[0].LocalizationName(), "ENEMY_HALFSTEP_NAME");
    EXPECT_EQ(k.Towers()[8].LocalizationLongDescription(), "TOWER_ZAPPER_LONGDESC");
}

// The balance rules the first world is built on; a content edit that breaks one is
// almost certainly a typo.
TEST(ShippedContent, KeepsTheFirstWorldsShape) {
    ContentLoadResult result = ContentLoader::Load(kShipped);
    ASSERT_TRUE(result.Ok()) << result.Summary();
    const ContentLibrary& k = *result.Library();

    float toughestNonBoss = 0;
    for (const auto& e : k.Enemies())
        if (!IsBossKind(e.EnemyType())) toughestNonBoss = std::max(toughestNonBoss, e.Life());
    for (const auto& e : k.Enemies())
        if (IsBossKind(e.EnemyType())) {
            EXPECT_GT(e.Life(), 1.5f * toughestNonBoss) << ToString(e.EnemyType());
        }

    for (const auto& t : k.Towers()) {
        SCOPED_TRACE(std::string(ToString(t.TowerType())));
        ASSERT_EQ(t.Levels().size(), 3u);
        for (std::size_t i = 1; i < t.Levels().size(); ++i) EXPECT_GT(t.Levels()[i].Cost(), t.Levels()[i - 1].Cost());
    }

    const eTowerType unlocks[] = {eTowerType::Power, eTowerType::Bubble, eTowerType::Ice, eTowerType::Wave};
    ASSERT_EQ(k.Levels().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const LevelData& level = k.Levels()[i];
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(level.Circles(), i == 3 ? 2 : 1);
        EXPECT_EQ(level.TowerToUnlock(), unlocks[i]);
        EXPECT_EQ(level.Towers(), std::vector<eTowerType>{eTowerType::Base});
        EXPECT_GE(level.Waves().size(), 5u);
        EXPECT_LE(level.Waves().size(), 10u);
        // Something to build on from the first wave.
        EXPECT_GT(level.Money(), k.Towers()[0].Levels()[0].Cost());
        ASSERT_FALSE(level.CircleSlots().empty());
        EXPECT_EQ(level.CircleSlots()[0].Slots()[0].Wave(), 0);
    }
}

// A copy of the shipped content in a fresh folder, to be broken one way per case.
class ContentFixture {
public:
    explicit ContentFixture(const std::string& name) {
        m_dir = fs::temp_directory_path() / ("duskmere-content-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::copy(kShipped, m_dir, fs::copy_options::recursive);
    }
    ~ContentFixture() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& Dir() const { return m_dir; }

    void Edit(const std::string& file, const std::function<void(json&)>& edit) {
        json j;
        {
            std::ifstream in(m_dir / file);
            in >> j;
        }
        edit(j);
        Write(file, j.dump(2));
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(m_dir / file) << text; }
    void Remove(const std::string& file) { fs::remove(m_dir / file); }

private:
    fs::path m_dir;
};

struct BadContentCase {
    const char* name;
    const char* file;
    std::function<void(json&)> edit;        // applied to the parsed file, or
    std::optional<std::string> text;        // the file's whole new text, or
    bool remove = false;                    // the file removed
    std::string expected;                   // one of the errors, in full (or its start when prefix)
    int count = 1;                          // errors expected in all; -1 = not checked
    bool prefix = false;
};

void PrintTo(const BadContentCase& c, std::ostream* os) { *os << c.name; }

std::vector<BadContentCase> BadCases() {
    return {
        {"wrong_type", "enemies.json", [](json& j) { j["enemies"][3]["life"] = "lots"; }, {}, false,
         "enemies.json: enemies[3].life: expected a number, got a string"},
        {"missing_field", "enemies.json", [](json& j) { j["enemies"][5].erase("speed"); }, {}, false,
         "enemies.json: enemies[5].speed: missing field"},
        {"unknown_suggested_tower", "enemies.json", [](json& j) { j["enemies"][0]["suggestedTowers"][1] = "Zap"; }, {},
         false, "enemies.json: enemies[0].suggestedTowers[1]: unknown tower kind \"Zap\""},
        {"duplicate_kind", "enemies.json", [](json& j) { j["enemies"][1]["enemyType"] = "HalfStep"; }, {}, false,
         "enemies.json: enemies[1].enemyType: duplicate record for kind \"HalfStep\" (first at enemies[0])", 2},
        {"missing_kind", "enemies.json", [](json& j) { j["enemies"].erase(22); }, {}, false,
         "enemies.json: enemies: missing record for kind \"HeavyFootBoss\""},
        {"leader_without_frequency", "enemies.json", [](json& j) { j["enemies"][10]["eotFrequency"] = 0; }, {}, false,
         "enemies.json: enemies[10].eotFrequency: a leader needs a value greater than 0"},
        {"root_not_object", "enemies.json", {}, "[]", false, "enemies.json: expected an object, got an array"},
        {"tower_without_levels", "towers.json", [](json& j) { j["towers"][2]["levels"] = json::array(); }, {}, false,
         "towers.json: towers[2].levels: a tower needs at least one level"},
        {"negative_cost", "towers.json", [](json& j) { j["towers"][0]["levels"][1]["cost"] = -5; }, {}, false,
         "towers.json: towers[0].levels[1].cost: must not be negative, got -5"},
        {"zapper_without_chain", "towers.json", [](json& j) { j["towers"][8]["levels"][0].erase("maxChainLength"); }, {},
         false, "towers.json: towers[8].levels[0].maxChainLength: missing field (a Zapper tower needs it)"},
        {"bad_colour", "towers.json", [](json& j) { j["towers"][0]["areaColor"] = "red"; }, {}, false,
         "towers.json: towers[0].areaColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\""},
        {"misspelt_field", "towers.json",
         [](json& j) {
             auto& level = j["towers"][1]["levels"][0];
             level["damgae"] = level["damage"];
             level.erase("damage");
         },
         {}, false, "towers.json: towers[1].levels[0].damgae: unknown field", 2},
        {"unknown_power_up", "powerups.json", [](json& j) { j["powerUps"][2]["powerUpType"] = "Fartt"; }, {}, false,
         "powerups.json: powerUps[2].powerUpType: unknown power-up kind \"Fartt\"", 2},
        {"missing_file", "powerups.json", {}, {}, true, "powerups.json: file not found"},
        {"unknown_palette_colour", "particles.json", [](json& j) { j["looks"][7]["from"] = "Amberr"; }, {}, false,
         "particles.json: looks[7].from: \"Amberr\" is neither a palette colour nor \"#rrggbb\""},
        {"alpha_out_of_range", "particles.json", [](json& j) { j["looks"][7]["from"] = json::array({"Amber", 1.5}); },
         {}, false, "particles.json: looks[7].from[1]: alpha must be between 0 and 1, got 1.5"},
        {"inverted_range", "particles.json", [](json& j) { j["looks"][0]["size"] = json::array({0.3, 0.1}); }, {},
         false, "particles.json: looks[0].size: needs 0 <= min <= max, got [0.3, 0.1]"},
        {"look_emits_nothing", "particles.json", [](json& j) { j["looks"][0].erase("burst"); }, {}, false,
         "particles.json: looks[0]: emits nothing: give a rate or a burst"},
        {"look_sprite_not_in_art", "particles.json", [](json& j) { j["looks"][1]["sprite"] = "fx/nope"; }, {}, false,
         "particles.json: looks: look \"Frozen\" names sprite \"fx/nope\", which art/manifest.json lacks"},
        {"missing_look", "particles.json", [](json& j) { j["looks"].erase(17); }, {}, false,
         "particles.json: looks: missing record for kind \"IceShards\""},
        {"invalid_json", "towers.json", {}, "{ \"towers\": [", false, "towers.json: invalid JSON: parse error", 1, true},
        {"unknown_enemy", "levels/level_01.json", [](json& j) { j["waves"][2]["spawns"][0]["enemy"] = "HalfStepp"; }, {},
         false, "levels/level_01.json: waves[2].spawns[0].enemy: unknown enemy kind \"HalfStepp\""},
        {"slot_not_on_board", "levels/level_00.json", [](json& j) { j["circleSlots"][0]["slots"][1]["slotId"] = 8; }, {},
         false,
         "levels/level_00.json: circleSlots[0].slots[1].slotId: slot 8 does not exist on ring 1 of board "
         "\"Board_W1_L1\" (it has slots 0 to 7)"},
        {"spawn_point_not_on_board", "levels/level_00.json", [](json& j) { j["waves"][0]["spawns"][3]["point"] = 4; }, {},
         false, "levels/level_00.json: waves[0].spawns[3].point: spawn point 4 does not exist on board \"Board_W1_L1\""},
        {"ring_count_differs_from_board", "levels/level_03.json", [](json& j) { j["circles"] = 1; }, {}, false,
         "levels/level_03.json: circles: is 1 but board \"Board_W1_L4\" has 2 ring(s)", 2},
        {"one_entry_per_ring", "levels/level_03.json", [](json& j) { j["circleSlots"].erase(1); }, {}, false,
         "levels/level_03.json: circleSlots: expected one entry per ring (2), got 1"},
        {"unknown_board", "levels/level_02.json", [](json& j) { j["backgroundLevelName"] = "Nowhere"; }, {}, false,
         "levels/level_02.json: backgroundLevelName: no board \"Nowhere\" (expected boards/Nowhere.json)"},
        {"lives_as_text", "levels/level_00.json", [](json& j) { j["lives"] = "20"; }, {}, false,
         "levels/level_00.json: lives: expected an integer, got a string"},
        {"no_waves", "levels/level_00.json", [](json& j) { j.erase("waves"); }, {}, false,
         "levels/level_00.json: waves: missing field"},
        {"fixed_tower_twice", "levels/level_00.json", [](json& j) { j["towers"] = {"Base", "Base"}; }, {}, false,
         "levels/level_00.json: towers[1]: tower kind \"Base\" listed twice"},
        {"slot_wave_past_the_end", "levels/level_00.json", [](json& j) { j["circleSlots"][0]["slots"][0]["wave"] = 9; },
         {}, false,
         "levels/level_00.json: circleSlots[0].slots[0].wave: wave 9 does not exist (the level has 6 waves, counted "
         "from 0)"},
        {"generator_on_one_ring", "levels/level_00.json", [](json& j) { j["waves"][1]["spawns"][0]["enemy"] = "GeneratorBoss"; },
         {}, false, "levels/level_00.json: waves[1].spawns[0].enemy: a GeneratorBoss needs a level with two rings"},
        {"index_path_escape", "levels/index.json", [](json& j) { j["levels"][0] = "../enemies.json"; }, {}, false,
         "levels/index.json: levels[0]: \"../enemies.json\" is not a plain .json file name in levels/"},
        {"index_names_missing_level", "levels/index.json", [](json& j) { j["levels"].push_back("level_09.json"); }, {},
         false, "levels/level_09.json: file not found"},
        {"link_to_missing_slot", "boards/Board_W1_L1.json", [](json& j) { j["rings"][0]["slots"][2]["links"][0] = 12; },
         {}, false, "boards/Board_W1_L1.json: rings[0].slots[2].links[0]: slot 12 does not exist on this ring"},
        {"spawn_id_twice", "boards/Board_W1_L2.json", [](json& j) { j["spawnPoints"][1]["id"] = 0; }, {}, false,
         "boards/Board_W1_L2.json: spawnPoints[1].id: spawn point id 0 used twice", -1},
        {"bindings_missing", "input/bindings.json", {}, {}, true, "input/bindings.json: file not found"},
        {"bindings_unknown_key", "input/bindings.json",
         [](json& j) { j["maps"][0]["bindings"][0]["positive"] = "Banana"; }, {}, false,
         "input/bindings.json: maps[0].bindings[0].positive: unknown key \"Banana\""},
        {"clips_missing", "sounds/clips.json", {}, {}, true, "sounds/clips.json: can't be read"},
        {"art_manifest_missing", "art/manifest.json", {}, {}, true, "art/manifest.json: file not found"},
        {"art_sequence_names_unknown_frame", "art/manifest.json",
         [](json& j) { j["sequences"][0]["frames"][1] = "rings/no_such_frame"; }, {}, false,
         "art/manifest.json: sequences[0].frames: \"rings/no_such_frame\" is not a sprite of the manifest"},
        {"sheet_missing", "localization/TOWERS.json", {}, {}, true,
         "localization/TOWERS.json: missing sheet file for sheet \"TOWERS\""},
        {"slot_ids_out_of_order", "boards/Board_W1_L3.json", [](json& j) { j["rings"][0]["slots"][3]["id"] = 5; }, {},
         false, "boards/Board_W1_L3.json: rings[0].slots[3].id: slot at position 3 must have id 3, got 5"},
    };
}

class BadContent : public ::testing::TestWithParam<BadContentCase> {};

TEST_P(BadContent, ReportsFileFieldAndProblem) {
    const BadContentCase& c = GetParam();
    ContentFixture fixture(c.name);
    if (c.remove) fixture.Remove(c.file);
    else if (c.text) fixture.Write(c.file, *c.text);
    else fixture.Edit(c.file, c.edit);

    engine::LogCapture log;
    ContentLoadResult result = ContentLoader::Load(fixture.Dir());
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Library(), nullptr);
    std::string all;
    bool found = false;
    for (const auto& e : result.Errors()) {
        std::string s = e.ToString();
        all += "\n  " + s;
        found = found || (c.prefix ? s.rfind(c.expected, 0) == 0 : s == c.expected);
    }
    EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:" << all;
    if (c.count >= 0) {
        EXPECT_EQ(static_cast<int>(result.Errors().size()), c.count) << all;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ContentLoader - Load()."));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(BadCases()),
                         [](const auto& kCase) { return std::string(kCase.param.name); });

TEST(ContentLoader, CollectsErrorsFromEveryFileAndListsThemInTheSummary) {
    engine::LogCapture log;
    ContentFixture fixture("several");
    fixture.Edit("enemies.json", [](json& j) { j["enemies"][0]["life"] = -1; });
    fixture.Edit("levels/level_02.json", [](json& j) { j["money"] = 1.5; });
    ContentLoadResult result = ContentLoader::Load(fixture.Dir());
    ASSERT_EQ(result.Errors().size(), 2u);
    EXPECT_EQ(result.Summary(),
              "content has 2 errors:\n"
              "  enemies.json: enemies[0].life: must be greater than 0, got -1\n"
              "  levels/level_02.json: money: expected an integer, got a number");
}

TEST(ContentLoader, MissingDirectoryIsAnErrorNotACrash) {
    engine::LogCapture log;
    ContentLoadResult result = ContentLoader::Load(fs::temp_directory_path() / "duskmere-no-such-content");
    EXPECT_FALSE(result.Ok());
    ASSERT_EQ(result.Errors().size(), 1u);
    EXPECT_EQ(result.Errors()[0].m_sProblem, "content directory not found");
}

TEST(ContentLoader, OptionalFieldsTakeTheirDocumentedDefaults) {
    ContentFixture fixture("defaults");
    fixture.Edit("levels/level_00.json", [](json& j) {
        j.erase("specialElements");
        j.erase("towerToUnlock");
        j.erase("userTowers");
        j["waves"][0]["spawns"][0].erase("delay");
    });
    fixture.Edit("towers.json", [](json& j) { j["towers"][0].erase("areaColor"); });
    ContentLoadResult result = ContentLoader::Load(fixture.Dir());
    ASSERT_TRUE(result.Ok()) << result.Summary();
    const LevelData& level = result.Library()->Levels()[0];
    EXPECT_TRUE(level.SpecialElements().empty());
    EXPECT_EQ(level.TowerToUnlock(), eTowerType::INVALID);
    EXPECT_EQ(level.UserTowers(), 0);
    EXPECT_EQ(level.Waves()[0].Spawns()[0].Delay(), 0.0f);
    EXPECT_EQ(result.Library()->Towers()[0].AreaColor(), engine::Color::White());
}

TEST(ContentLoader, ReadsColoursAndSlotPositions) {
    ContentFixture fixture("values");
    fixture.Edit("towers.json", [](json& j) { j["towers"][3]["areaColor"] = "#FF800040"; });
    ContentLoadResult result = ContentLoader::Load(fixture.Dir());
    ASSERT_TRUE(result.Ok()) << result.Summary();
    engine::Color c = result.Library()->Towers()[3].AreaColor();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);

    // Slot angles run clockwise from up, as the rings' angles do.
    const BoardData* board = result.Library()->FindBoard("Board_W1_L1");
    ASSERT_NE(board, nullptr);
    engine::Vector2 p = board->Rings()[0].Slots()[1].Position();  // 67.5 degrees, radius 2.5
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
    EXPECT_GT(p.x, p.y);
    EXPECT_NEAR(p.Magnitude(), 2.5f, 1e-5);
}

}  // namespace
}  // namespace duskmere
