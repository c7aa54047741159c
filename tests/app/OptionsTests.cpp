#include <gtest/gtest.h>

#include "app/Options.h"

using duskmere::app::Command;
using duskmere::app::ParseArguments;

namespace {

struct Case {
    std::vector<std::string> args;
    Command command;
};

TEST(Options, ParsesEveryCommand) {
    const Case cases[] = {
        {{}, Command::Game},
        {{"--help"}, Command::Help},
        {{"profile", "show", "--help"}, Command::Help},
        {{"--version"}, Command::Version},
        {{"profile", "show"}, Command::ProfileShow},
        {{"--data-dir", "/tmp/x", "profile", "reset"}, Command::ProfileReset},
        {{"content", "check", "--content-dir", "c"}, Command::ContentCheck},
        {{"--headless", "--level", "0"}, Command::Headless},
        {{"--level", "3", "--data-dir", "d", "--headless"}, Command::Headless},
        {{"--level", "1"}, Command::Window},
        {{"--level", "0", "--frames", "120", "--bot", "idle"}, Command::Window},
        {{"--level", "0", "--screenshot", "shot.png", "--frames", "600"}, Command::Screenshot},
        {{"--headless"}, Command::GameHeadless},
        {{"--headless", "--replay", "r.rec", "--size", "800x600", "--max-minutes", "5"}, Command::GameHeadless},
        {{"--screenshot", "a.png", "--frames", "3"}, Command::GameScreenshot},
        {{"--screenshot", "a.png", "--frames", "3", "--replay", "r.rec"}, Command::GameScreenshot},
        {{"--size", "800x600", "--debug-panel"}, Command::Game},
        {{"simulate", "--levels", "0-3"}, Command::Simulate},
        {{"--json", "simulate", "--seeds", "5", "--levels", "2", "--content-dir", "c"}, Command::Simulate},
    };
    for (const auto& c : cases) {
        auto r = ParseArguments(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->command, c.command);
    }
}

TEST(Options, KeepsDirectories) {
    auto r = ParseArguments({"--data-dir", "/d", "--content-dir", "/c", "profile", "show"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->dataDir, "/d");
    EXPECT_EQ(r.options->contentDir, "/c");
}

TEST(Options, KeepsTheHeadlessMatchSettings) {
    auto r = ParseArguments({"--headless", "--level", "2", "--seed", "18446744073709551615", "--bot", "idle",
                             "--replay", "in.rec", "--record", "out.rec", "--max-minutes", "1.5", "--size", "720x1280"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 720);
    EXPECT_EQ(r.options->height, 1280);
    EXPECT_EQ(r.options->level, 2);
    EXPECT_EQ(r.options->seed, 18446744073709551615ull);
    EXPECT_EQ(r.options->bot, "idle");
    EXPECT_EQ(r.options->replay, "in.rec");
    EXPECT_EQ(r.options->record, "out.rec");
    EXPECT_EQ(r.options->maxMinutes, 1.5);

    auto d = ParseArguments({"--headless", "--level", "0"});
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->seed, 0u);
    EXPECT_EQ(d.options->bot, "idle");
    EXPECT_EQ(d.options->width, 1280);
    EXPECT_EQ(d.options->height, 720);
    EXPECT_EQ(d.options->maxMinutes, 30.0);
    EXPECT_FALSE(d.options->replay);
}

TEST(Options, KeepsTheWindowAndScreenshotSettings) {
    auto r = ParseArguments({"--level", "2", "--screenshot", "out/shot.png", "--frames", "600", "--seed", "9",
                             "--size", "640x360"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Command::Screenshot);
    EXPECT_EQ(r.options->level, 2);
    EXPECT_EQ(r.options->screenshot, "out/shot.png");
    EXPECT_EQ(r.options->frames, 600);
    EXPECT_EQ(r.options->seed, 9u);
    EXPECT_EQ(r.options->width, 640);
    EXPECT_EQ(r.options->height, 360);

    // A screenshot without a size is 1280x720; a window without one keeps its remembered size.
    auto shot = ParseArguments({"--level", "0", "--screenshot", "a.png", "--frames", "1"});
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(shot.options->width, 1280);
    EXPECT_EQ(shot.options->height, 720);
    auto window = ParseArguments({"--level", "0"});
    ASSERT_TRUE(window.options);
    EXPECT_EQ(window.options->width, 0);
    EXPECT_EQ(window.options->frames, 0);
}

TEST(Options, KeepsTheSimulationSettings) {
    struct SimulateCase {
        std::vector<std::string> args;
        int first, last, seeds;
        std::string bot;
        bool json;
    };
    const SimulateCase cases[] = {
        {{"simulate", "--levels", "0-3"}, 0, 3, 1, "greedy", false},
        {{"simulate", "--levels", "2", "--seeds", "5", "--bot", "idle", "--json"}, 2, 2, 5, "idle", true},
        {{"simulate", "--levels", "1-1", "--seeds", "12"}, 1, 1, 12, "greedy", false},
    };
    for (const auto& c : cases) {
        auto r = ParseArguments(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->firstLevel, c.first);
        EXPECT_EQ(r.options->lastLevel, c.last);
        EXPECT_EQ(r.options->seeds, c.seeds);
        EXPECT_EQ(r.options->bot, c.bot);
        EXPECT_EQ(r.options->json, c.json);
    }
}

TEST(Options, RejectsBadUsageWithAClearMessage) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--data-dir"}, "--data-dir: 1 required DIR missing"},
        {{"--data-dir", "--version"}, "--data-dir needs a directory, not '--version'"},
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir: At Most 1 required but received 2"},
        {{"profile"}, "'profile' needs one of: show, reset"},
        {{"profile", "delete"}, "unknown profile command 'delete'"},
        {{"content", "lint"}, "unknown content command 'lint' (check)"},
        {{"content"}, "'content' needs: check"},
        {{"play"}, "unknown command 'play'"},
        {{"--headless", "--bot", "greedy"}, "--bot needs --level N or 'simulate'"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames F"},
        {{"--headless", "--debug-panel"}, "--debug-panel needs the game in a window"},
        {{"--headless", "--level"}, "--level: 1 required N missing"},
        {{"--headless", "--level", "x"}, "--level needs a level number from 0 to 999, not 'x'"},
        {{"--headless", "--level", "-1"}, "--level needs a level number"},
        {{"--headless", "--level", "1x"}, "not '1x'"},
        {{"--headless", "--level", "1000"}, "not '1000'"},
        {{"--headless", "--level", "0", "--seed", "-4"}, "--seed needs a whole number from 0"},
        {{"--headless", "--level", "0", "--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--headless", "--level", "0", "--max-minutes", "0"}, "--max-minutes needs a number of minutes above 0"},
        {{"--headless", "--level", "0", "--max-minutes", "nan"}, "--max-minutes needs"},
        {{"--headless", "--level", "0", "--max-minutes", "1e9"}, "at most 1440, not '1e9'"},
        {{"--headless", "--level", "0", "--max-minutes", "inf"}, "--max-minutes needs"},
        {{"--headless", "--level", "0", "--bot", "nobody"}, "--bot needs a bot (idle, greedy), not 'nobody'"},
        {{"--headless", "--level", "0", "--replay", "a", "--record", "a"}, "--replay and --record name the same file"},
        {{"--headless", "--level", "0", "--bot", "greedy", "--record", "a"}, "the recording would hold nothing; use --bot idle"},
        {{"--headless", "--level", "0", "--bot", "greedy", "--replay", "a"}, "--replay plays the recorded input: it takes no --bot"},
        {{"--headless", "--level", "0", "profile", "show"}, "--headless takes no command ('profile')"},
        {{"--headless", "--level", "2", "--arrival-profile"}, "--arrival-profile needs --data-dir"},
        {{"--level", "2", "--arrival-profile", "--data-dir", "d"}, "--arrival-profile needs --headless --level N"},
        {{"--level", "0", "--max-minutes", "3"}, "--max-minutes needs --headless or 'simulate'"},
        {{"--level", "0", "--replay", "a.rec", "--screenshot", "x.png", "--frames", "3"},
         "--replay needs --level N without --screenshot"},
        {{"--level", "0", "--bot", "greedy", "--replay", "a"}, "--replay plays the recorded input: it takes no --bot"},
        {{"--level", "0", "--replay", "a", "--record", "a"}, "--replay and --record name the same file"},
        {{"--headless", "--level", "0", "--size", "8x8"}, "--size needs WxH"},
        {{"--level", "0", "--screenshot", "a.png"}, "--screenshot needs --frames F"},
        {{"--level", "0", "--screenshot", "a.png", "--frames", "0"}, "--frames needs a number of frames from 1"},
        {{"--level", "0", "--frames", "-2"}, "--frames needs a number"},
        {{"--level", "0", "--frames", "2147483648"}, "to 1000000, not '2147483648'"},
        {{"--level", "0", "--size", "1280"}, "--size needs WxH"},
        {{"--level", "0", "--size", "8x8"}, "--size needs WxH"},
        {{"--level", "0", "--size", "1280x16384"}, "--size needs WxH between 16x16 and 8192x8192"},
        {{"--level", "0", "--size", "1280x720x3"}, "--size needs WxH"},
        {{"--headless", "--level", "0", "--screenshot", "a.png", "--frames", "9"}, "--screenshot needs a run without --headless"},
        {{"--level", "0", "content", "check"}, "--level takes no command ('content')"},
        {{"--headless", "--level", "0", "--level", "1"}, "--level: At Most 1"},
        {{"simulate"}, "'simulate' needs --levels A-B"},
        {{"simulate", "--levels"}, "--levels: 1 required A-B missing"},
        {{"simulate", "--levels", "3-1"}, "--levels needs a range A-B of levels from 0 to 999 with A <= B, not '3-1'"},
        {{"simulate", "--levels", "-1-2"}, "not '-1-2'"},
        {{"simulate", "--levels", "a-b"}, "not 'a-b'"},
        {{"simulate", "--levels", "0-1-2"}, "not '0-1-2'"},
        {{"simulate", "--levels", "0-1000"}, "not '0-1000'"},
        {{"simulate", "--levels", "0-1", "--seeds", "0"}, "--seeds needs a whole number from 1 to 1000, not '0'"},
        {{"simulate", "--levels", "0-1", "--seeds", "1001"}, "not '1001'"},
        {{"simulate", "--levels", "0-1", "--seeds", "x"}, "--seeds needs a whole number from 1"},
        {{"simulate", "--levels", "0-1", "--bot", "clever"}, "--bot needs a bot (idle, greedy), not 'clever'"},
        {{"simulate", "--levels", "0-1", "--level", "0"}, "use --levels and --seeds"},
        {{"simulate", "--levels", "0-1", "--frames", "3"}, "'simulate' does not take --frames"},
        {{"simulate", "--levels", "0-1", "--data-dir", "d"}, "'simulate' does not take --data-dir"},
        {{"simulate", "now", "--levels", "0-1"}, "'simulate' takes no command ('now')"},
        {{"simulate", "--levels", "0-1", "--headless"}, "--headless takes no command ('simulate')"},
        {{"--levels", "0-1"}, "--levels needs 'simulate'"},
        {{"--headless", "--level", "0", "--json"}, "--json needs 'simulate'"},
    };
    for (const auto& [args, message] : cases) {
        auto r = ParseArguments(args);
        EXPECT_FALSE(r.options) << message;
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

// The largest values each bound lets through still parse.
TEST(Options, AcceptsTheLargestBoundedValues) {
    auto headless = ParseArguments({"--headless", "--level", "999", "--max-minutes", "1440"});
    ASSERT_TRUE(headless.options) << headless.error;
    EXPECT_EQ(headless.options->maxMinutes, 1440.0);
    auto window = ParseArguments({"--level", "0", "--frames", "1000000", "--size", "8192x8192"});
    ASSERT_TRUE(window.options) << window.error;
    EXPECT_EQ(window.options->frames, 1000000);
    EXPECT_EQ(window.options->width, 8192);
    auto simulate = ParseArguments({"simulate", "--levels", "0-999", "--seeds", "1000"});
    ASSERT_TRUE(simulate.options) << simulate.error;
    EXPECT_EQ(simulate.options->lastLevel, 999);
    EXPECT_EQ(simulate.options->seeds, 1000);
    auto verbose = ParseArguments({"profile", "show", "--verbose"});
    ASSERT_TRUE(verbose.options) << verbose.error;
    EXPECT_TRUE(verbose.options->verbose);
}

}  // namespace
