// The headless match runner: from the command line, and in process with scripted input
// recorded and replayed.

#include <gtest/gtest.h>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/HeadlessMatch.h"
#include "engine/input/EventInputSource.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"
#include "tests/game/match/MatchFixture.h"

namespace fs = std::filesystem;

namespace duskmere {
namespace {

using Result = testsupport::RunResult;

using testsupport::ReadAll;

// The pattern is a regular expression, so characters such as "+" or "." need escaping when meant
// literally. Matches are counted from left to right and don't overlap.
int CountMatches(const std::string& text, const std::string& pattern) {
    std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// Every test works in a directory named after itself, so tests don't find each other's profiles.
// Run starts the real binary as its own process; RunInProcess calls the runner directly, which
// lets a test hand in its own bot.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("headless-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        // The profile and the save system keep state for the whole process, so it is dropped here
        // before another test runs in the same process.
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        fs::remove_all(m_dir);
    }

    // All runs of one test share the "data" directory, so a later run sees the profile an earlier
    // one saved. A test that needs a fresh start deletes the directory between runs. The arguments
    // go into a command line as they are, which lets a case add a redirection.
    Result Run(const std::string& args) {
        return testsupport::RunCaptured(
            std::string(DUSKMERE_BINARY) + " --data-dir " + (m_dir / "data").string() + " " + args, m_dir);
    }

    // In process, with a fresh profile in its own data directory.
    Result RunInProcess(app::Options o, std::unique_ptr<IBot> bot = nullptr) {
        // The state left in memory by an earlier run must go as well as its files: a new directory
        // alone would not clear a profile that is already loaded.
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        o.command = app::Command::Headless;
        // The options come in by value, so the caller can use its own copy again for the next run.
        // Directories are numbered by run: data0, data1 and so on.
        o.dataDir = (m_dir / ("data" + std::to_string(m_runs++))).string();
        std::ostringstream out, err;
        int rc = app::RunHeadlessMatch(o, out, err, std::move(bot));
        return {rc, out.str(), err.str()};
    }

    fs::path m_dir;
    // Counts the in-process runs of this test and so names the next data directory.
    int m_runs = 0;
};

// Checks that a run printed one line and parses it. The check is an EXPECT because gtest's ASSERT
// macros can't be used in a function that returns a value; text that isn't JSON makes the parser
// throw, which fails the test. The ordered type keeps the keys as printed.
nlohmann::ordered_json Summary(const Result& r) {
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    return nlohmann::ordered_json::parse(r.out);
}

TEST_F(Headless, IdleBotOnTheFirstLevelLosesOrOutlastsTheWaves) {
    Result r = Run("--headless --level 0 --bot idle --seed 7 --verbose");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::ordered_json s = Summary(r);
    const std::vector<std::string> keys = {"level",  "result",       "stars",          "lives",
                                           "coins",  "gameTimer",    "frames",         "wavesStarted",
                                           "enemiesSpawned", "enemiesKilled", "enemiesReachedCenter",
                                           "towersBuilt", "towersUpgraded", "coinsSpent"};
    std::vector<std::string> got;
    for (auto it = s.begin(); it != s.end(); ++it) got.push_back(it.key());
    // Compares names and order at once, so a key that is added, dropped or moved fails here.
    EXPECT_EQ(got, keys);
    EXPECT_EQ(s["level"], 0);
    const std::string result = s["result"];
    EXPECT_TRUE(result == "gameover" || result == "success") << result;
    // Either result is accepted, but a lost match must be consistent: no lives left, where the
    // count may also have gone below zero, and no stars.
    if (result == "gameover") {
        EXPECT_LE(s["lives"].get<int>(), 0);
        EXPECT_EQ(s["stars"], 0);
    }
    // Every spawn the spawner logged is counted, and every wave it started.
    EXPECT_EQ(s["enemiesSpawned"].get<int>(), CountMatches(r.err, "Spawn! Wave \\d+ Enemy "));
    // Wave starts and enemy spawns share the beginning "Spawn! Wave 3", so the word after the
    // number tells them apart. These are debug lines, which is why the run above asks for
    // --verbose.
    EXPECT_EQ(s["wavesStarted"].get<int>(), CountMatches(r.err, "Spawn! Wave \\d+ STARTED"));
    EXPECT_GT(s["enemiesSpawned"].get<int>(), 0);
    // Nothing shoots but the one tower the first tutorial has every player build.
    EXPECT_EQ(s["towersBuilt"], 1);
    EXPECT_GT(s["enemiesReachedCenter"].get<int>(), 0);
    EXPECT_GT(s["gameTimer"].get<double>(), 0.0);

    // The same seed gives the same line, and a normal run keeps stderr free of debug lines.
    Result quiet = Run("--headless --level 0 --bot idle --seed 7");
    // The whole line is compared, so --verbose may change what is logged but not how the match
    // goes.
    EXPECT_EQ(quiet.out, r.out);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Headless, DebugLinesShowWithVerboseOrTheEnvironment) {
    // The prefix is an environment assignment placed before the binary, the args go at the end,
    // and debug says whether debug lines are expected.
    const struct {
        std::string prefix, args;
        bool debug;
    } cases[] = {
        {"", "", false},
        {"", "--verbose", true},
        {"DUSKMERE_LOG=debug ", "", true},
        {"DUSKMERE_LOG=warning ", "", false},
    };
    for (const auto& c : cases) {
        // Built by hand and not with Run, because the assignment has to stand in front of the
        // binary's name.
        Result r = testsupport::RunCaptured(c.prefix + DUSKMERE_BINARY + " --data-dir " + (m_dir / "data").string() +
                                                " --headless --level 0 --max-minutes 0.5 " + c.args,
                                            m_dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Compares two truth values: the line must appear once where debug is expected, and must
        // not appear exactly once where it isn't. Half a match minute is enough for the first wave
        // to start.
        EXPECT_EQ(CountMatches(r.err, "Spawn! Wave 0 STARTED") == 1, c.debug) << c.prefix << c.args << r.err;
        // No case may log a warning, not even those that let warnings through.
        EXPECT_EQ(r.err.find("[warning]") != std::string::npos, false) << r.err;
    }
}

TEST_F(Headless, GreedyBotWinsTheFirstLevelWhereTheIdleBotLosesIt) {
    for (const char* seed : {"0", "3"}) {
        Result greedy = Run(std::string("--headless --level 0 --bot greedy --seed ") + seed);
        ASSERT_EQ(greedy.exitCode, 0) << greedy.err;
        nlohmann::ordered_json g = Summary(greedy);
        EXPECT_EQ(g["result"], "success") << greedy.out;
        EXPECT_GE(g["stars"].get<int>(), 1);
        EXPECT_GT(g["towersBuilt"].get<int>(), 0);
        EXPECT_GT(g["enemiesKilled"].get<int>(), 0);
        // Only towers cost coins: what was spent is what the builds and upgrades cost, and
        // the coins left never went below zero.
        EXPECT_GT(g["coinsSpent"].get<int>(), 0);
        EXPECT_GE(g["coins"].get<int>(), 0);
        // The win has been saved by now, so the data directory is deleted to let the repeat start
        // from the same empty state as the first run. Only then is an equal line a test of the
        // seed alone.
        fs::remove_all(m_dir / "data");
        EXPECT_EQ(Run(std::string("--headless --level 0 --bot greedy --seed ") + seed).out, greedy.out);
        fs::remove_all(m_dir / "data");

        Result idle = Run(std::string("--headless --level 0 --bot idle --seed ") + seed);
        ASSERT_EQ(idle.exitCode, 0) << idle.err;
        nlohmann::ordered_json i = Summary(idle);
        EXPECT_EQ(i["result"], "gameover") << idle.out;
        // Only the tower the place-tower tutorial asks for.
        EXPECT_EQ(i["towersBuilt"], 1);
        // With one tower built and no other cost, this is the price of that tower.
        EXPECT_EQ(i["coinsSpent"], 50);
        fs::remove_all(m_dir / "data");
        EXPECT_EQ(Run(std::string("--headless --level 0 --bot idle --seed ") + seed).out, idle.out);
        fs::remove_all(m_dir / "data");
    }
}

TEST_F(Headless, ALevelWithoutWavesSucceedsAtOnceAndWritesTheProfile) {
    test::WriteContent(m_dir / "content", {test::Level(20, "Power")});
    Result r = Run("--headless --level 0 --content-dir " + (m_dir / "content").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::ordered_json s = Summary(r);
    EXPECT_EQ(s["result"], "success");
    EXPECT_EQ(s["stars"], 3);
    EXPECT_EQ(s["lives"], 20);
    EXPECT_EQ(s["coins"], 100);
    // With no wave to wait for, the match is decided before its first frame, so frames and clock
    // both stay at zero.
    EXPECT_EQ(s["frames"], 0);
    EXPECT_EQ(s["gameTimer"], 0.0);
    EXPECT_EQ(s["wavesStarted"], 0);

    // Read back by a second process, so the win must have reached the disk.
    Result profile = Run("profile show");
    nlohmann::json p = nlohmann::json::parse(profile.out);
    EXPECT_EQ(p["NextLevel"], 1) << profile.out;
}

TEST_F(Headless, TimesOutAfterTheGivenMatchMinutes) {
    Result r = Run("--headless --level 0 --max-minutes 0.25");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::ordered_json s = Summary(r);
    // Running out of time is a result like any other: the exit code is 0 and the summary is still
    // printed.
    EXPECT_EQ(s["result"], "timeout");
    // A quarter of a minute is 15 seconds. The clock moves in steps, so it may pass the limit a
    // little, but by less than a thirtieth of a second.
    EXPECT_GE(s["gameTimer"].get<double>(), 15.0);
    EXPECT_LT(s["gameTimer"].get<double>(), 15.0 + 1.0 / 30);
    EXPECT_EQ(s["stars"], 0);
}

// Nothing that could not be written is reported as done.
TEST_F(Headless, FilesThatCantBeWrittenFailTheRun) {
    // On Linux /dev/full can be opened, but writes to it fail as on a full disk, so this tests the
    // error from writing and not the one from opening.
    Result full = Run("--headless --level 0 --max-minutes 0.2 --record /dev/full");
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("can't write the recording /dev/full"), std::string::npos) << full.err;

    std::ofstream(m_dir / "a-file") << "x";
    // A path that leads through a regular file: no folder can be made there, so the recording
    // can't even be created.
    const fs::path nowhere = m_dir / "a-file" / "input.rec";
    Result folder = Run("--headless --level 0 --max-minutes 0.2 --record " + nowhere.string());
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find(nowhere.string()), std::string::npos) << folder.err;

    // A win whose profile can't be saved: "Saves" is a file, so no save can be made.
    fs::create_directories(m_dir / "full");
    std::ofstream(m_dir / "full" / "Saves") << "not a folder";
    Result win = testsupport::RunCaptured(
        std::string(DUSKMERE_BINARY) + " --data-dir " + (m_dir / "full").string() + " --headless --level 0 --bot greedy",
        m_dir);
    // The summary is printed although the save fails. This has to be a win, as the message checked
    // below is about saving one.
    ASSERT_NE(win.out.find("\"result\":\"success\""), std::string::npos) << win.out;
    EXPECT_EQ(win.exitCode, 1);
    EXPECT_NE(win.err.find("the win could not be written to the profile"), std::string::npos) << win.err;
    EXPECT_NE(win.err.find("can't be written"), std::string::npos) << win.err;
}

TEST_F(Headless, BadUsageAndBadFiles) {
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Lacks the "duskmere-input" header, so it is refused for its format.
    std::ofstream(m_dir / "garbage.rec") << "not a recording\n";
    {
        std::ofstream huge(m_dir / "huge.rec", std::ios::binary);
        huge << "duskmere-input 1\n";
        // Skipping ahead before the last byte makes a file of 67108866 bytes, just over the limit
        // of 67108864, without writing all of them. The header is valid, so only the size can be
        // the reason for refusal.
        huge.seekp((64 << 20) + 1);
        huge << '\n';
    }
    // Nobody writes to this pipe, so opening it for reading in the ordinary way would block and
    // the test would hang.
    ASSERT_EQ(::mkfifo((m_dir / "fifo.rec").c_str(), 0600), 0);
    // Bad arguments and unusable input files end with code 2, whereas work that fails later ends
    // with 1. The message is matched in part, so the rest of its wording may change.
    const Case cases[] = {
        {"--headless --level 4", 2, "--level 4 is not a level of this content (levels 0 to 3)"},
        {"--headless --level 99999999999", 2, "--level needs a level number"},
        {"--headless --level 0 --seed abc", 2, "--seed needs a whole number"},
        {"--headless --level 0 --max-minutes -3", 2, "--max-minutes needs"},
        {"--headless --level 0 --replay " + (m_dir / "missing.rec").string(), 2, "can't read the replay file"},
        {"--headless --level 0 --replay " + (m_dir / "garbage.rec").string(), 2, "is not an input recording"},
        {"--headless --level 0 --replay " + (m_dir / "huge.rec").string(), 2, "is larger than 67108864 bytes"},
        // Devices and pipes are refused at once, never read until they end.
        {"--headless --level 0 --replay /dev/zero", 2, "/dev/zero: it is not a regular file"},
        {"--headless --level 0 --replay /dev/stdin < /dev/null", 2, "/dev/stdin: it is not a regular file"},
        {"--headless --level 0 --replay " + (m_dir / "fifo.rec").string(), 2, "fifo.rec: it is not a regular file"},
        {"--headless --level 0 --content-dir " + (m_dir / "nowhere").string(), 2, "is not a directory"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // A refused run prints no summary, so a script reading standard output gets nothing it
        // could take for a result.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST_F(Headless, BadContentIsAWorkFailure) {
    test::WriteContent(m_dir / "content", {test::Level()});
    // The content is written whole first and then one level file is broken, so the directory is
    // accepted and the failure comes from reading that file. That makes it code 1, where a missing
    // directory gives 2.
    std::ofstream(m_dir / "content" / "levels" / "level_0.json") << "{ broken";
    Result r = Run("--headless --level 0 --content-dir " + (m_dir / "content").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("levels/level_0.json"), std::string::npos) << r.err;
}

// Skips level 0's intro with a click, clicks Play on the start screen, drags the mouse round
// the screen centre, as a player turning a ring, and taps keys; on a 1920x1080 screen.
class ScriptBot : public IBot {
public:
    std::string_view Name() const override { return "script"; }
    bool PressesPlayItself() const override { return true; }
    // Input depends on the frame number alone, so each run of the bot sends the same events. Press
    // and release fall on different frames, as they would with a real player.
    void Step(BotContext& c) override {
        // The start screen's Play button lies 250 units below the centre.
        if (c.iFrame == 10 || c.iFrame == 110) {
            // The centre of the 1920x1080 screen is (960, 540) with y pointing up, so 250 below it
            // is y = 290. The same spot serves both clicks: frame 10 for the intro and frame 110
            // for Play.
            c.kInput.Push(engine::MouseMoveEvent{{960, 290}});
            c.kInput.Push(engine::MouseButtonEvent{engine::MouseButton::Left, true});
        } else if (c.iFrame == 11 || c.iFrame == 111) {
            c.kInput.Push(engine::MouseButtonEvent{engine::MouseButton::Left, false});
        }
        const float cx = 960, cy = 540;
        // Turns an angle in degrees into a point 300 from the centre: 0 gives (1260, 540) and 90
        // gives (960, 840).
        auto at = [&](float deg) {
            const float r = 300, a = deg * 3.14159265f / 180.0f;
            return engine::Vector2{cx + r * std::cos(a), cy + r * std::sin(a)};
        };
        // Counts from frame 120, shortly after the click on Play, so the drag begins at frame 150.
        const int f = c.iFrame - 120;
        if (f == 30) {
            c.kInput.Push(engine::MouseMoveEvent{at(0)});
            c.kInput.Push(engine::MouseButtonEvent{engine::MouseButton::Left, true});
            c.kInput.Push(engine::TouchEvent{0, engine::TouchPhase::Began, at(0)});
        } else if (f > 30 && f <= 60) {
            // Three degrees a frame: the first move goes to 3 degrees and the thirtieth to 90,
            // which is where the touch ends. Mouse and finger 0 send the same drag, so both kinds
            // of event get recorded.
            c.kInput.Push(engine::MouseMoveEvent{at(static_cast<float>(f - 30) * 3.0f)});
            c.kInput.Push(engine::TouchEvent{0, engine::TouchPhase::Moved, at(static_cast<float>(f - 30) * 3.0f)});
        } else if (f == 61) {
            c.kInput.Push(engine::MouseButtonEvent{engine::MouseButton::Left, false});
            c.kInput.Push(engine::TouchEvent{0, engine::TouchPhase::Ended, at(90)});
        } else if (f == 400 || f == 900) {
            c.kInput.Push(engine::KeyEvent{engine::Key::E, true});
        } else if (f == 401 || f == 901) {
            c.kInput.Push(engine::KeyEvent{engine::Key::E, false});
        }
    }
};

TEST_F(Headless, AReplayOfAScriptedRunGivesTheSameSummary) {
    app::Options o;
    o.level = 0;
    o.seed = 11;
    o.maxMinutes = 2;
    // The bot's coordinates are written for this size; on another one its clicks would miss the
    // button.
    o.width = 1920;
    o.height = 1080;
    o.record = (m_dir / "run.rec").string();
    Result live = RunInProcess(o, std::make_unique<ScriptBot>());
    ASSERT_EQ(live.exitCode, 0) << live.err;
    const std::string recording = ReadAll(m_dir / "run.rec");
    // Searching backwards from position 0 can only match at the start, so this tests the file's
    // first characters.
    ASSERT_EQ(recording.rfind("duskmere-input 2", 0), 0u) << recording;
    EXPECT_NE(recording.find(" mouse "), std::string::npos);

    // Seed, size and time limit stay as they were, since a replay can match only under the same
    // conditions. No bot is handed in this time, so the clicks come from the file.
    o.record.reset();
    o.replay = (m_dir / "run.rec").string();
    Result replayed = RunInProcess(o);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    // Comparing the whole line covers every counter, the clock and the number of frames.
    EXPECT_EQ(replayed.out, live.out);
    // The recorded click started the match: its clock ran to the first wave.
    EXPECT_EQ(nlohmann::json::parse(replayed.out)["wavesStarted"].get<int>(), 1) << replayed.out;

    // Without the input the match goes differently or at least is run again the same way.
    o.replay.reset();
    Result idle = RunInProcess(o);
    EXPECT_EQ(idle.exitCode, 0);
}

}  // namespace
}  // namespace duskmere
