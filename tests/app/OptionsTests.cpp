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
                             "--replay", "in.rec", "--record", "out.rec", "--max-minutes", "1.5"});
    ASSERT_TRUE(r.options) << r.error;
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
    EXPECT_EQ(d.options->maxMinutes, 30.0);
    EXPECT_FALSE(d.options->replay);
}

TEST(Options, RejectsBadUsageWithAClearMessage) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--data-dir"}, "--data-dir needs a directory"},
        {{"--data-dir", "--version"}, "--data-dir needs a directory"},
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir given twice"},
        {{"profile"}, "'profile' needs one of: show, reset"},
        {{"profile", "delete"}, "unknown profile command 'delete'"},
        {{"content", "lint"}, "'content' needs: check"},
        {{"play"}, "unknown command 'play'"},
        {{"--headless"}, "--headless needs --level N"},
        {{"--headless", "--level"}, "--level needs a level number"},
        {{"--headless", "--level", "x"}, "--level needs a level number from 0, not 'x'"},
        {{"--headless", "--level", "-1"}, "--level needs a level number"},
        {{"--headless", "--level", "1x"}, "not '1x'"},
        {{"--headless", "--level", "0", "--seed", "-4"}, "--seed needs a whole number from 0, not '-4'"},
        {{"--headless", "--level", "0", "--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--headless", "--level", "0", "--max-minutes", "0"}, "--max-minutes needs a number of minutes above 0"},
        {{"--headless", "--level", "0", "--max-minutes", "nan"}, "--max-minutes needs"},
        {{"--headless", "--level", "0", "--bot", "greedy"}, "unknown bot 'greedy' (idle)"},
        {{"--headless", "--level", "0", "--replay", "a", "--record", "a"}, "--replay and --record name the same file"},
        {{"--headless", "--level", "0", "profile", "show"}, "--headless takes no command ('profile')"},
        {{"--level", "0"}, "need --headless"},
        {{"--headless", "--level", "0", "--level", "1"}, "--level given twice"},
    };
    for (const auto& [args, message] : cases) {
        auto r = ParseArguments(args);
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

}  // namespace
