// The whole game from boot, headless, driven by recorded input: menus, the wheel, a match,
// its summary line and the way back to the wheel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The drivers are set as environment variables in front of the binary, so they hold for this one
// command only. With SDL's dummy video and audio and its software renderer, a run needs no
// display, sound device or GPU.
std::string Duskmere(const fs::path& data, const std::string& args) {
    return std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software ") + DUSKMERE_BINARY +
           " --data-dir " + data.string() + " " + args;
}

// The search goes on one character after the start of the last hit, so overlapping hits count too:
// "aa" is found twice in "aaa". Counting "\n" gives the number of finished lines.
int Lines(const std::string& s, const std::string& part) {
    int n = 0;
    for (std::size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
}

TEST(GameFlow, WithoutInputTheGameBootsToTheHomeScreenAndEnds) {
    const fs::path dir = testsupport::FreshTempDir("flow-idle");
    auto r = testsupport::RunCaptured(Duskmere(dir / "data", "--headless"), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Standard output carries nothing but match summaries, so an empty one shows that no match
    // ran.
    EXPECT_EQ(r.out, "") << "no match was played";
    EXPECT_TRUE(fs::exists(dir / "data" / "Saves" / "SaveData.sav")) << "the boot saves the profile";
}

TEST(GameFlow, AClickOnPlayAndOnTheFirstLevelPlaysItToItsEnd) {
    const fs::path dir = testsupport::FreshTempDir("flow-match");
    const fs::path rec = dir / "play.rec";
    // 1280x720, origin bottom left: Play on the home screen, level 1 on the wheel, Play on the
    // level's start screen, a slot of the inner ring and the one tower its build menu offers.
    std::ofstream(rec) << "duskmere-input 1\n"
                          "520 mouse 640 353\n521 button Left down\n523 button Left up\n"
                          "640 mouse 445 270\n641 button Left down\n643 button Left up\n"
                          "920 mouse 640 193\n921 button Left down\n923 button Left up\n"
                          "1100 mouse 682 414\n1101 button Left down\n1103 button Left up\n"
                          "1160 mouse 683 320\n1161 button Left down\n1163 button Left up\n";
    auto r = testsupport::RunCaptured(Duskmere(dir / "data", "--headless --replay " + rec.string()), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One match, the same line a headless match prints; the run ends on its end screen.
    EXPECT_EQ(Lines(r.out, "\n"), 1) << r.out;
    // Level 1 on the wheel is index 0 here. The text is matched unparsed, so this also pins
    // "level" and "result" as the first two keys, in that order.
    EXPECT_EQ(Lines(r.out, "{\"level\":0,\"result\":\"gameover\""), 1) << r.out;
    // The closing comma belongs to the pattern: without it 10 or 12 towers would match as well.
    EXPECT_EQ(Lines(r.out, "\"towersBuilt\":1,"), 1) << r.out;
    EXPECT_EQ(r.err.find("--max-minutes"), std::string::npos) << r.err;
}

TEST(GameFlow, TheCommittedRecordingGoesFromBootToAWinOnLevelOneAndBackToTheWheel) {
    const fs::path dir = testsupport::FreshTempDir("flow-win");
    // The recordings lie in a folder next to the test data, so the path goes up one step first:
    // with test data in /t/data the file is /t/replays/boot-to-level0-win.rec.
    const fs::path rec = fs::path(DUSKMERE_TEST_DATA).parent_path() / "replays" / "boot-to-level0-win.rec";
    auto r = testsupport::RunCaptured(Duskmere(dir / "data", "--headless --verbose --replay " + rec.string()), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One line exactly, so that the whole output can be parsed as a single JSON value below.
    ASSERT_EQ(Lines(r.out, "\n"), 1) << r.out;
    const nlohmann::json s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s["level"], 0);
    EXPECT_EQ(s["result"], "success") << r.out;
    EXPECT_GE(s["stars"].get<int>(), 1);
    EXPECT_NE(r.err.find("ending in MenuLevel"), std::string::npos) << r.err;

    // A second process on the same data directory sees only what the first one wrote to disk, so
    // this checks the saved profile and not a value still in memory.
    auto profile = testsupport::RunCaptured(Duskmere(dir / "data", "profile show"), dir);
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    const nlohmann::json p = nlohmann::json::parse(profile.out);
    EXPECT_EQ(p["NextLevel"], 1) << profile.out;
    // Stars are stored by level index, so entry 0 must hold what the summary reported for level 0.
    EXPECT_EQ(p["Stars"][0], s["stars"]) << profile.out;
}

TEST(GameFlow, EscapeOnALevelsStartScreenGoesBackToTheWheel) {
    const fs::path dir = testsupport::FreshTempDir("flow-back");
    const fs::path rec = dir / "back.rec";
    // The stream is a temporary that closes at the end of this statement, so the recording is
    // complete on disk before the game opens it.
    std::ofstream(rec) << "duskmere-input 1\n"
                          "520 mouse 640 353\n521 button Left down\n523 button Left up\n"
                          "640 mouse 445 270\n641 button Left down\n643 button Left up\n"
                          "900 key Escape down\n902 key Escape up\n";
    auto r = testsupport::RunCaptured(Duskmere(dir / "data", "--headless --verbose --replay " + rec.string()), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "") << "no match was played";
    EXPECT_NE(r.err.find("ending in MenuLevel"), std::string::npos) << r.err;
}

TEST(GameFlow, AReplayThatIsNotARegularFileIsRefusedAtOnce) {
    const fs::path dir = testsupport::FreshTempDir("flow-devzero");
    // The replay file is checked the same way in a headless run and in a screenshot run. /dev/zero
    // never ends, so a reader that waited for its end would hang the test.
    for (const char* mode : {"--headless", "--screenshot x.png --frames 10"}) {
        auto r = testsupport::RunCaptured(Duskmere(dir / "data", std::string(mode) + " --replay /dev/zero"), dir);
        EXPECT_EQ(r.exitCode, 2) << mode;
        EXPECT_NE(r.err.find("can't read the replay file /dev/zero: it is not a regular file"), std::string::npos) << r.err;
    }
}

TEST(GameFlow, AScreenshotOfTheFlowIsTheSameEveryRun) {
    const fs::path dir = testsupport::FreshTempDir("flow-shot");
    // Each run gets a data directory of its own, so nothing the first one saves can change what
    // the second one draws.
    auto a = testsupport::RunCaptured(Duskmere(dir / "a", "--screenshot " + (dir / "a.png").string() + " --frames 600"), dir);
    auto b = testsupport::RunCaptured(Duskmere(dir / "b", "--screenshot " + (dir / "b.png").string() + " --frames 600"), dir);
    // Both runs must have succeeded before the images are compared, or the comparison would say
    // nothing about drawing.
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(testsupport::ReadAll(dir / "a.png"), testsupport::ReadAll(dir / "b.png"));
}

}  // namespace
