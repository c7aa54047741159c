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
    };
    for (const auto& [args, message] : cases) {
        auto r = ParseArguments(args);
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

}  // namespace
