#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "game/content/ContentReader.h"

namespace duskmere {
namespace {

using nlohmann::json;

json ShippedBoard(const char* name) {
    return json::parse(std::ifstream(std::string(build::kSourceContentDir) + "/boards/" + name + ".json"));
}

struct BoardCase {
    const char* name;
    std::function<void(json&)> mutate;
    const char* error;  // empty: the board stays valid
};

TEST(BoardValidation, PathsAndSpawnPathsAreCheckedWithTheFieldNamed) {
    const BoardCase cases[] = {
        {"shipped", [](json&) {}, ""},
        {"no_paths", [](json& j) { j["rings"][0].erase("paths"); },
         "boards/B.json: rings[0].paths: missing"},
        {"empty_paths", [](json& j) { j["rings"][1]["paths"] = json::array(); },
         "boards/B.json: rings[1].paths: a ring needs at least one path element"},
        {"one_point", [](json& j) { j["rings"][0]["paths"][0]["path"] = json::array({{0, 3}}); },
         "boards/B.json: rings[0].paths[0].path: needs at least 2 points, got 1"},
        {"alt_one_point", [](json& j) { j["rings"][0]["paths"][1]["alternative"] = json::array({{3, 0}}); },
         "boards/B.json: rings[0].paths[1].alternative: needs no points or at least 2, got 1"},
        {"alt_empty_ok", [](json& j) { j["rings"][0]["paths"][1]["alternative"] = json::array(); }, ""},
        {"alt_ok",
         [](json& j) { j["rings"][1]["paths"][0]["alternative"] = json::array({{0, 5.5}, {-0.4, 4.9}, {-1.2, 3.3}}); },
         ""},
        {"off_inner_ring", [](json& j) { j["rings"][0]["paths"][2]["path"][1] = {0, -4.2}; },
         "boards/B.json: rings[0].paths[2].path[1]: waypoint 4.20 from the centre lies off ring 1 (1.00 to 3.50)"},
        {"into_hole", [](json& j) { j["rings"][0]["paths"][0]["path"][4] = {0.1, 0.5}; },
         "boards/B.json: rings[0].paths[0].path[4]: waypoint 0.51 from the centre lies off ring 1 (1.00 to 3.50)"},
        {"alt_off_outer", [](json& j) { j["rings"][1]["paths"][3]["alternative"] = json::array({{0, -5.5}, {0, -2.0}}); },
         "boards/B.json: rings[1].paths[3].alternative[1]: waypoint 2.00 from the centre lies off ring 2 (3.50 to 5.50)"},
        {"not_a_point", [](json& j) { j["rings"][1]["paths"][0]["path"][0] = "north"; },
         "boards/B.json: rings[1].paths[0].path[0]:"},
        {"unknown_key", [](json& j) { j["rings"][1]["paths"][0]["alt"] = json::array(); },
         "boards/B.json: rings[1].paths[0].alt:"},
        {"spawn_no_path", [](json& j) { j["spawnPoints"][1].erase("path"); },
         "boards/B.json: spawnPoints[1].path: missing"},
        {"spawn_short", [](json& j) { j["spawnPoints"][0]["path"] = json::array({{0, 6.5}}); },
         "boards/B.json: spawnPoints[0].path: needs at least 2 points, got 1"},
        {"spawn_stops_short", [](json& j) { j["spawnPoints"][2]["path"][2] = {-5.3, -3.0}; },
         "boards/B.json: spawnPoints[2].path: must end on the outer ring (at most 5.50 from the centre), ends 6.09 away"},
    };
    for (const auto& c : cases) {
        json j = ShippedBoard("Board_W1_L4");
        c.mutate(j);
        std::vector<ContentError> errors;
        ContentReader r("boards/B.json", errors);
        r.ReadBoard(calyx::JsonTree(j).Root(), "B");
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors[0].ToString());
            continue;
        }
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(errors[0].ToString().rfind(c.error, 0), 0u) << c.name << ": " << errors[0].ToString();
    }
}

TEST(BoardValidation, ShippedBoardsGrowFromOneRingToTwoAndEveryRingHasPaths) {
    const char* boards[] = {"Board_W1_L1", "Board_W1_L2", "Board_W1_L3", "Board_W1_L4"};
    const std::size_t rings[] = {1, 1, 1, 2};
    for (int b = 0; b < 4; ++b) {
        std::vector<ContentError> errors;
        ContentReader r(std::string("boards/") + boards[b] + ".json", errors);
        BoardData d = r.ReadBoard(calyx::JsonTree(ShippedBoard(boards[b])).Root(), boards[b]);
        EXPECT_TRUE(errors.empty()) << boards[b];
        ASSERT_EQ(d.Rings().size(), rings[b]) << boards[b];
        for (const auto& ring : d.Rings()) EXPECT_FALSE(ring.Paths().empty()) << boards[b];
    }
}

}  // namespace
}  // namespace duskmere
