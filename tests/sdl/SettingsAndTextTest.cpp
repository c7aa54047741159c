// The remembered window settings and the rich-text size runs.

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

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
    auto dir = testsupport::FreshTempDir("window-settings");
    std::filesystem::remove_all(dir);
    std::string path = (dir / "window.json").string();
    EXPECT_EQ(WindowSettings::Load(path), WindowSettings{});  // no file: defaults, quietly
    WindowSettings s{1920, 1200, true};
    ASSERT_TRUE(s.Save(path));
    EXPECT_EQ(WindowSettings::Load(path), s);
    std::filesystem::remove_all(dir);
}

TEST(WindowSettings, ASavedSizeIsFittedToTheDisplayAndTheRenderer) {
    using Limits = WindowSettings::Limits;
    struct Case {
        const char* name;
        WindowSettings saved;
        Limits limits;
        WindowSettings expected;
        const char* why;  // empty: it fits as it is
    };
    const Limits fullHd{1920, 1040, 16384, 16384, 1};
    const Case cases[] = {
        {"fits", {1600, 900, false}, fullHd, {1600, 900, false}, ""},
        {"exactly the usable area", {1920, 1040, false}, fullHd, {1920, 1040, false}, ""},
        {"taller than the display", {1280, 16384, false}, fullHd, {1280, 1040, false},
         "the display's usable area 1920x1040"},
        {"both sides, mode kept", {8000, 5000, true}, fullHd, {1920, 1040, true}, "the display's usable area 1920x1040"},
        {"beyond the largest texture", {5000, 3000, false}, {0, 0, 4096, 4096, 1}, {4096, 3000, false},
         "the renderer's largest texture 4096x4096"},
        {"the texture limit counts pixels", {3000, 1500, false}, {0, 0, 4096, 4096, 2}, {2048, 1500, false},
         "the renderer's largest texture 4096x4096"},
        {"both limits", {5000, 3000, false}, {6000, 3300, 4096, 2048, 1}, {4096, 2048, false},
         "the renderer's largest texture 4096x2048"},
        {"display then texture", {9000, 3000, false}, {6000, 1200, 4096, 4096, 1}, {4096, 1200, false},
         "the display's usable area 6000x1200 and the renderer's largest texture 4096x4096"},
        {"nothing known", {16384, 16384, false}, {}, {16384, 16384, false}, ""},
    };
    for (const Case& c : cases) {
        std::string why = "stale";
        EXPECT_EQ(c.saved.FittedTo(c.limits, why), c.expected) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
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

#include "backends/sdl/ArtCatalogue.h"

namespace {

TEST(ArtCatalogue, FindsSpritesByNameWithoutRegardToCaseThenByPath) {
    engine::sdl::ArtCatalogue art("/c/art");
    ASSERT_TRUE(art.ParseManifest(R"({"version": 1, "sprites": [
        {"name": "enemies/HalfStep/walk_0", "path": "art/enemies/HalfStep/walk_0.svg", "size": [64, 48]},
        {"name": "bad", "path": "art/bad.svg", "size": [-1, 20]}]})",
                                  "manifest.json"));
    struct Case {
        const char* sprite;
        const char* file;
        int w, h;
    };
    const Case cases[] = {
        {"enemies/HalfStep/walk_0", "/c/art/enemies/HalfStep/walk_0.svg", 64, 48},
        {"Enemies/HalfStep/walk_0", "/c/art/enemies/HalfStep/walk_0.svg", 64, 48},
        {"bad", "/c/art/bad.svg", 0, 0},                 // a bad size falls back to the file's own
        {"Rings/slot", "/c/art/Rings/slot.svg", 0, 0},   // not listed: looked for by path
        {"ui/icon.png", "/c/art/ui/icon.png", 0, 0},
    };
    for (const Case& c : cases) {
        auto e = art.Resolve(c.sprite);
        EXPECT_EQ(e.file, c.file) << c.sprite;
        EXPECT_EQ(e.width, c.w) << c.sprite;
        EXPECT_EQ(e.height, c.h) << c.sprite;
    }
    engine::LogCapture log;
    EXPECT_FALSE(art.ParseManifest("{}", "manifest.json"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "manifest.json"));
}

}  // namespace
