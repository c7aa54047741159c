// `duskmere simulate`: many headless matches in child processes, a table or JSON per level.

#include <gtest/gtest.h>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Simulator.h"
#include "duskmere/BuildConfig.h"
#include "game/content/ContentLoader.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"

namespace fs = std::filesystem;

namespace duskmere {
namespace {

using Result = testsupport::RunResult;

using testsupport::ReadAll;

// Checks the simulate command from two sides: most tests start the real binary through Run and
// read its exit code and output, while others call the simulator and profile code inside the test
// process. Each test has its own folder, whose tmp subfolder serves as the binary's TMPDIR, so
// anything left there after a run is a folder the simulator did not remove. Exit codes are part of
// what is checked: 0 for a good run, 1 for a failed or interrupted one, 2 for bad usage.
class Simulate : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("simtest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        // The profile and its data directory are process-wide, so they are reset here or the next
        // test in this process would start with this one's.
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        fs::remove_all(m_dir);
    }

    Result Run(const std::string& args) {
        // Its own temporary root, to see that the simulator cleans up after itself.
        fs::create_directories(m_dir / "tmp");
        // The TMPDIR prefix applies to this one command only; the test process keeps its own
        // temporary root.
        return testsupport::RunCaptured(
            "TMPDIR=" + (m_dir / "tmp").string() + " " + std::string(DUSKMERE_BINARY) + " " + args, m_dir);
    }

    fs::path m_dir;
};

// Stopped part way, by either signal: the children stop and every folder goes.
TEST_F(Simulate, AnInterruptedRunRemovesItsFoldersAndFails) {
    // Both signals share one folder, so the second pass also relies on the first having left tmp
    // empty.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::create_directories(m_dir / "tmp");
        const std::string err = (m_dir / "stderr").string();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child only redirects its streams and becomes the binary. If execl fails, _exit ends
        // it at once, without running the rest of the test in a second process, and 127 then fails
        // the check for 1.
        if (pid == 0) {
            ::setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
            ::freopen("/dev/null", "w", stdout);
            ::freopen(err.c_str(), "w", stderr);
            // The most seeds there may be: far more matches than a second plays.
            ::execl(DUSKMERE_BINARY, DUSKMERE_BINARY, "simulate", "--levels", "0-3", "--seeds", "1000", nullptr);
            ::_exit(127);
        }
        ::sleep(1);
        ::kill(pid, signal);
        // Waiting for the exit comes before reading stderr and looking into tmp, as both are final
        // only once the process has gone.
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string text = testsupport::ReadAll(err);
        // A process killed by the signal itself has no exit code, so WIFEXITED would be false: the
        // binary has to catch the signal, clean up and return 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
        EXPECT_NE(text.find("its temporary folders are removed"), std::string::npos) << text;
        EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
    }
}

TEST_F(Simulate, PrintsATablePerLevelAndTheSameAsJson) {
    Result table = Run("simulate --levels 0-0 --seeds 2");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("Level 0 (greedy bot, 2 seeds)"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("mean stars"), std::string::npos);
    EXPECT_NE(table.out.find("mean lives left"), std::string::npos);
    EXPECT_NE(table.out.find("mean match time"), std::string::npos);
    EXPECT_NE(table.out.find("mean coins left"), std::string::npos);
    EXPECT_EQ(table.out.find("failed"), std::string::npos) << table.out;

    Result json = Run("simulate --levels 0-0 --seeds 2 --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["bot"], "greedy");
    ASSERT_EQ(j["levels"].size(), 1u);
    const auto& level = j["levels"][0];
    EXPECT_EQ(level["level"], 0);
    EXPECT_EQ(level["matches"], 2);
    EXPECT_EQ(level["failed"], 0);
    ASSERT_EQ(level["runs"].size(), 2u);
    // The means are the means of the runs, and each run is the headless match of its seed.
    double lives = 0;
    int wins = 0;
    for (const auto& r : level["runs"]) {
        lives += r["lives"].get<int>();
        // The comparison adds 1 for a success and 0 for anything else.
        wins += r["result"] == "success";
    }
    // Two seeds, so the mean is half the sum: lives of 3 and 0 must give 1.5.
    EXPECT_DOUBLE_EQ(level["meanLives"].get<double>(), lives / 2);
    EXPECT_EQ(level["wins"], wins);
    // The same match played alone. Seeds count from 0, so seed 1 is the second entry, runs[1].
    Result one = Run("--headless --level 0 --bot greedy --seed 1 --data-dir " + (m_dir / "data").string());
    auto single = nlohmann::json::parse(one.out);
    EXPECT_EQ(level["runs"][1]["result"], single["result"]);
    EXPECT_EQ(level["runs"][1]["lives"], single["lives"]);
    EXPECT_EQ(level["runs"][1]["coins"], single["coins"]);
    // The table shows the same seeds' numbers.
    EXPECT_NE(table.out.find(single["result"].get<std::string>()), std::string::npos);

    // Holds for all the runs above, as they share this temporary root.
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

TEST_F(Simulate, EachMatchGetsTheProfileOfAPlayerArrivingAtItsLevel) {
    ContentLoadResult content = ContentLoader::Load(build::kSourceContentDir);
    ASSERT_TRUE(content.Ok()) << content.Summary();
    const auto& levels = content.Library()->Levels();
    // The loop below reads the unlocks of levels 0 to 2.
    ASSERT_GE(levels.size(), 3u);
    for (int level : {0, 2}) {
        const fs::path dir = m_dir / ("arrive" + std::to_string(level));
        ASSERT_TRUE(app::WriteArrivalProfile(dir, level, *content.Library()));
        // Drops what the previous pass loaded; the directory must then be set before Load, which
        // reads the profile from it.
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        calyx::SaveLoad::SetDataDirectory(dir.string());
        DataManager::Load();
        EXPECT_EQ(DataManager::NextLevel(), level);
        EXPECT_TRUE(DataManager::IsTowerUnlocked(eTowerType::Base));
        // A level's tower is unlocked once that level is behind the player: arriving at level 2
        // gives those of levels 0 and 1 but not 2, and arriving at level 0 gives none of the
        // three.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(DataManager::IsTowerUnlocked(levels[i].TowerToUnlock()), i < level) << level << " " << i;
        // The first level is played on a fresh profile, as a new player meets it.
        EXPECT_EQ(DataManager::CanUpgradeTower(), level > 0);
        EXPECT_EQ(DataManager::CanTurnBattleground(), level > 0);
    }
}

// simulate's children write their own: the same profile, replacing what the folder held.
TEST_F(Simulate, AChildGivenTheArrivalProfileWritesItItself) {
    ContentLoadResult content = ContentLoader::Load(build::kSourceContentDir);
    ASSERT_TRUE(content.Ok()) << content.Summary();
    ASSERT_TRUE(app::WriteArrivalProfile(m_dir / "expected", 2, *content.Library()));
    const std::string child = m_dir / "child";
    ASSERT_TRUE(app::WriteArrivalProfile(child, 0, *content.Library()));  // an older profile
    // The limit of 0.01 minutes is 0.6 seconds: the test is about the profile written at the
    // start, not the match.
    Result r = Run("--headless --level 2 --bot greedy --max-minutes 0.01 --arrival-profile --data-dir " + child);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Reads a profile back through the binary. Parsing does not throw on bad output, hence the
    // object check, and LastSave is dropped because the two profiles are saved at different
    // moments.
    auto shown = [&](const std::string& dir) {
        auto j = nlohmann::json::parse(Run("profile show --data-dir " + dir).out, nullptr, false);
        if (j.is_object()) j.erase("LastSave");
        return j;
    };
    const auto expected = shown((m_dir / "expected").string());
    // Shows that the reference really is a level 2 profile, so the comparison below can't pass on
    // two level 0 ones.
    EXPECT_EQ(expected["NextLevel"], 2);
    EXPECT_EQ(shown(child), expected);
}

// Content that does not load is said once, as the parent loads it, and the run fails.
TEST_F(Simulate, BrokenContentFailsTheRunWithItsErrors) {
    const fs::path content = m_dir / "content";
    fs::create_directories(content / "levels");
    // The index names a level file that is never written, which is enough to make the content fail
    // to load.
    std::ofstream(content / "levels" / "index.json") << R"({"levels": ["level_00.json"]})";
    Result r = Run("simulate --levels 0-0 --seeds 3 --content-dir " + content.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("content has"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

TEST_F(Simulate, AFailingChildIsReportedAndTheRestStillPrinted) {
    app::Options o;
    o.command = app::Command::Simulate;
    o.firstLevel = 0;
    o.lastLevel = 1;
    o.seeds = 2;
    o.bot = "idle";
    std::ostringstream out, err;
    // /bin/false stands in for the game binary and exits with 1 whatever its arguments, so all
    // four matches fail. Level 1 must still get its table after level 0 has failed.
    const int rc = app::RunSimulate(o, out, err, "/bin/false");
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.str().find("Level 1 (idle bot, 2 seeds)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("failed: exit code 1"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("level 1 seed 1 failed"), std::string::npos) << err.str();

    // New streams, so text from the first run can't satisfy this check. A binary that can't be
    // started is reported differently from one that ran and failed.
    std::ostringstream out2, err2;
    EXPECT_EQ(app::RunSimulate(o, out2, err2, (m_dir / "no-such-binary").string()), 1);
    EXPECT_NE(out2.str().find("failed: could not start"), std::string::npos) << out2.str();
}

TEST_F(Simulate, BadUsageExitsWithTwo) {
    // Each command line goes with a part of the message it must give. The first depends on the
    // shipped content having levels 0 to 3, so adding a level changes its text. The last shows
    // that a single number passes as a range, since the complaint is about the folder.
    const std::pair<std::string, std::string> cases[] = {
        {"simulate --levels 0-9", "goes past the levels of this content (0 to 3)"},
        {"simulate --levels 2-1", "--levels needs a range A-B"},
        {"simulate --levels 0-1 --seeds 0", "--seeds needs a whole number from 1"},
        {"simulate", "'simulate' needs --levels A-B"},
        {"simulate --levels 0 --content-dir " + (m_dir / "nowhere").string(), "is not a directory"},
    };
    for (const auto& [args, message] : cases) {
        Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
        // Usage errors go to stderr alone, so a script reading the table or JSON gets nothing to
        // misread.
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

}  // namespace
}  // namespace duskmere
