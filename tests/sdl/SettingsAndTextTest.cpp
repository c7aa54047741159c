// The remembered window settings and the rich-text size runs.

#include <gtest/gtest.h>

#include <filesystem>

#include "backends/sdl/RichText.h"
#include "backends/sdl/WindowSettings.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;
using sdl::WindowSettings;

TEST(WindowSettings, ReadsGoodFilesAndFallsBackOnBadOnes) {
    struct Case {
        const char* text;
        WindowSettings expected;
        bool warns;
    };
    const WindowSettings def;
    const Case cases[] = {
        {R"({"width": 1600, "height": 900, "fullscreen": true})", {1600, 900, true}, false},
        {R"({"width": 1024})", {1024, WindowSettings::kDefaultHeight, false}, false},
        {R"({})", def, false},
        {"not json", def, true},
        {"[1, 2]", def, true},
        {R"({"width": 10, "height": 900})", def, true},
        {R"({"width": 1600, "height": 99999})", def, true},
        {R"({"width": "wide"})", def, true},
        {R"({"width": 1600.5})", def, true},
        {R"({"fullscreen": "yes"})", def, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(WindowSettings::Parse(c.text, "window.json"), c.expected) << c.text;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "WindowSettings - Load()"), c.warns) << c.text;
    }
}

TEST(WindowSettings, SavesAndLoadsTheSameValues) {
    auto dir = std::filesystem::temp_directory_path() / "duskmere-window-settings";
    std::filesystem::remove_all(dir);
    std::string path = (dir / "window.json").string();
    EXPECT_EQ(WindowSettings::Load(path), WindowSettings{});  // no file: defaults, quietly
    WindowSettings s{1920, 1200, true};
    ASSERT_TRUE(s.Save(path));
    EXPECT_EQ(WindowSettings::Load(path), s);
    std::filesystem::remove_all(dir);
}

TEST(RichText, SplitsSizeRuns) {
    using sdl::TextRun;
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", 30}}},
        {"PRODUCTION\n<size=90>x3</size>", {{"PRODUCTION\n", 30}, {"x3", 90}}},
        {"a<size=10>b<size=20>c</size>d</size>e", {{"a", 30}, {"b", 10}, {"c", 20}, {"d", 10}, {"e", 30}}},
        {"<size=abc>x", {{"<size=abc>x", 30}}},
        {"<b>bold</b>", {{"<b>bold</b>", 30}}},
        {"a</size>b", {{"ab", 30}}},
        {"<size=12>open", {{"open", 12}}},
        {"x <size=30>same</size>", {{"x same", 30}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::ParseRichText(c.text, 30), c.runs) << c.text;
}

}  // namespace
