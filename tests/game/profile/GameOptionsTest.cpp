// settings.json: what the settings screen writes comes back the same on the next run, and a
// bad file gives the defaults with exactly one warning.

#include "game/profile/GameOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace duskmere {
namespace {

TEST(GameOptions, RoundTripsThroughTheFile) {
    const auto dir = testsupport::FreshTempDir("options");
    const std::string path = (dir / "settings.json").string();
    EXPECT_EQ(GameOptions::Load(path), GameOptions{}) << "no file: the defaults";
    EXPECT_TRUE(GameOptions{}.pauseOnFocusLoss);
    EXPECT_EQ(GameOptions{}.uiScale, 100);
    EXPECT_EQ(GameOptions{}.settingsEndpoint, "");
    GameOptions o;
    o.uiScale = 175;
    o.pauseOnFocusLoss = false;
    o.settingsEndpoint = "https://settings.example.net/game.txt";
    ASSERT_TRUE(o.Save(path));
    EXPECT_EQ(GameOptions::Load(path), o);
}

TEST(GameOptions, ABadFileGivesTheDefaultsAndOneWarning) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not json", "{uiScale: 100"},
        {"not an object", "[100]"},
        {"scale too small", R"({"uiScale": 74})"},
        {"scale too large", R"({"uiScale": 201})"},
        {"scale not whole", R"({"uiScale": 100.5})"},
        {"flag not a bool", R"({"pauseOnFocusLoss": "yes"})"},
        {"endpoint not a url", R"({"settingsEndpoint": "file:///etc/passwd"})"},
        {"unknown field", R"({"uiScale": 100, "volume": 3})"},
    };
    for (const auto& [name, text] : cases) {
        int warnings = 0;
        auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view) { warnings += level == engine::LogLevel::Warning; });
        GameOptions o = GameOptions::Parse(text, "settings.json");
        engine::Log::SetSink(previous);
        EXPECT_EQ(o, GameOptions{}) << name;
        EXPECT_EQ(warnings, 1) << name;
    }
    GameOptions edge = GameOptions::Parse(R"({"uiScale": 75, "pauseOnFocusLoss": false})", "settings.json");
    EXPECT_EQ(edge.uiScale, 75);
    EXPECT_FALSE(edge.pauseOnFocusLoss);
}

}  // namespace
}  // namespace duskmere
