// The duskmere executable end to end: exit codes, profile commands and content check.

#include <gtest/gtest.h>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "framework/calyx/persistence/Encrypt.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "tests/support/Hex.h"

namespace fs = std::filesystem;

namespace {

using Result = testsupport::RunResult;

using testsupport::ReadAll;

using testsupport::Hex;

// Every test runs the built program as a child process and judges it by its exit code and captured
// output. Its files live in a temporary directory named after the running test, so the tests keep
// out of each other's way, and TearDown deletes it whatever the outcome.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    Result Run(const std::string& args) { return testsupport::RunCaptured(std::string(DUSKMERE_BINARY) + " " + args, m_dir); }

    // Nothing in the fixture creates this folder, so the first run that names it starts from a
    // data directory that does not exist yet.
    std::string DataDir() const { return (m_dir / "data").string(); }

    fs::path m_dir;
};

TEST_F(Cli, ExitCodesFollowTheConvention) {
    EXPECT_EQ(Run("--help").exitCode, 0);
    Result v = Run("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.out.find(duskmere::build::kVersion), std::string::npos);

    // A command line that can't be carried out exits with 2. The tests below expect 1 when the
    // command is understood but its work fails, as with broken content or a data folder in use.
    Result bad = Run("--no-such-option");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown option '--no-such-option'"), std::string::npos);

    // The unnamed stream is destroyed at the end of the statement, so the file is on disk before
    // the child process looks at it.
    std::ofstream(m_dir / "a-file") << "x";
    Result notDir = Run("--data-dir " + (m_dir / "a-file").string() + " profile show");
    EXPECT_EQ(notDir.exitCode, 2);
    EXPECT_NE(notDir.err.find("is not a directory"), std::string::npos);
}

TEST_F(Cli, ProfileShowOnAnEmptyDataDirectoryPrintsAFreshProfileAndWritesNothing) {
    Result r = Run("--data-dir " + DataDir() + " profile show");
    // ASSERT rather than EXPECT, because parsing the output of a failed run would throw and hide
    // the message in err.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    for (const char* key : {"LastSave", "Level", "Coins", "Haptic", "Music", "Sound", "Volume", "Language",
                            "NextLevel", "Enemies", "Towers", "PowerUps", "Tutorials", "Stars"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["NextLevel"], 0);
    EXPECT_EQ(j["Language"], 44);
    EXPECT_EQ(j["Towers"].size(), 9u);
    EXPECT_EQ(j["Towers"][0], true);
    EXPECT_EQ(j["Stars"].size(), 24u);
    EXPECT_FALSE(fs::exists(fs::path(DataDir()) / "Saves" / "SaveData.sav"));
}

TEST_F(Cli, ProfileResetWritesASaveThatTheOpensslCommandLineDeciphers) {
    Result r = Run("--data-dir " + DataDir() + " profile reset");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    fs::path save = fs::path(DataDir()) / "Saves" / "SaveData.sav";
    ASSERT_TRUE(fs::exists(save));

    // The key comes from the same derivation and passphrase as the game's. Passing it to openssl
    // as raw hex with -K and -iv bypasses openssl's own password derivation, and -base64 -A reads
    // the file as one unbroken base64 line.
    std::string key = Hex(calyx::Encrypt::DeriveKey(duskmere::build::kSavePassphrase));
    std::string iv = Hex(duskmere::build::kSaveInitVector);
    std::string cmd = "openssl enc -d -aes-256-cbc -K " + key + " -iv " + iv + " -base64 -A -in " + save.string() +
                      " -out " + (m_dir / "plain.json").string();
    // std::system gives the shell's wait status, which is 0 when openssl was found and deciphered
    // the file. A wrong key would nearly always fail here on the padding.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto plain = nlohmann::json::parse(ReadAll(m_dir / "plain.json"));
    // nlohmann::json keeps object keys sorted and '$' sorts before letters, so the first key is
    // "$type" wherever it stands in the file.
    EXPECT_EQ(plain.begin().key(), "$type");
    EXPECT_EQ(plain["Towers"]["$type"], "List<Bool>");
    EXPECT_EQ(plain["Stars"]["$type"], "List<Int16>");
    EXPECT_TRUE(plain["LastSave"].is_number_integer());

    // The file openssl has just read must also load through the game's own reader.
    Result shown = Run("--data-dir " + DataDir() + " profile show");
    ASSERT_EQ(shown.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(shown.out)["Language"], 44);
}

TEST_F(Cli, ContentCheckPassesOnTheShippedContentAndFailsOnBrokenContent) {
    Result ok = Run("content check");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("content ok"), std::string::npos);

    // The damage is done to a copy. Opening towers.json for writing empties it first, so that file
    // alone becomes invalid JSON.
    fs::path bad = m_dir / "content";
    fs::copy(duskmere::build::kSourceContentDir, bad, fs::copy_options::recursive);
    std::ofstream(bad / "towers.json") << "{ not json";
    Result broken = Run("content check --content-dir " + bad.string());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("towers.json"), std::string::npos) << broken.err;

    // A content folder that isn't there is a bad argument and gives 2, while a folder with faulty
    // files gives 1.
    EXPECT_EQ(Run("content check --content-dir " + (m_dir / "missing").string()).exitCode, 2);
}

TEST_F(Cli, ProfileResetKeepsTheProgressFromBeforeAndSaysWhere) {
    ASSERT_EQ(Run("--data-dir " + DataDir() + " --headless --level 0 --bot greedy").exitCode, 0);
    const std::string before = Run("--data-dir " + DataDir() + " profile show").out;
    // Without stars earned first, the zero expected after the reset would prove nothing.
    ASSERT_NE(nlohmann::json::parse(before)["Stars"][0], 0) << before;

    Result r = Run("--data-dir " + DataDir() + " profile reset");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string marker = "the profile from before the reset is kept in ";
    const auto at = r.out.find(marker);
    ASSERT_NE(at, std::string::npos) << r.out;
    // The path is the rest of the line after the marker. Its length is the position of the newline
    // less the marker's start and length; with no newline the count is huge and substr stops at
    // the end of the text.
    const fs::path kept = r.out.substr(at + marker.size(), r.out.find('\n', at) - at - marker.size());
    ASSERT_TRUE(fs::is_regular_file(kept)) << kept;
    EXPECT_EQ(nlohmann::json::parse(Run("--data-dir " + DataDir() + " profile show").out)["Stars"][0], 0);

    // Putting the copy back undoes the reset.
    fs::copy_file(kept, fs::path(DataDir()) / "Saves" / "SaveData.sav", fs::copy_options::overwrite_existing);
    // The whole text is compared, not just the stars, so the kept copy must bring back all that
    // profile show prints.
    EXPECT_EQ(Run("--data-dir " + DataDir() + " profile show").out, before);
}

TEST_F(Cli, ASecondProcessOnTheSameDataFolderExitsWithOneAndTouchesNothing) {
    ASSERT_EQ(Run("--data-dir " + DataDir() + " profile reset").exitCode, 0);
    const std::string saved = ReadAll(fs::path(DataDir()) / "Saves" / "SaveData.sav");
    calyx::SaveLoad::SetDataDirectory(DataDir());
    // The test process takes the lock itself and so plays the first Duskmere; the children started
    // below are the second.
    ASSERT_EQ(calyx::SaveLoad::LockDataDirectory(), calyx::SaveLoad::LockResult::Held);
    // A reading command, a writing command and a match that would end in a save are all turned
    // away, with nothing on standard output.
    for (const char* command : {"profile show", "profile reset", "--headless --level 0 --bot greedy"}) {
        Result r = Run("--data-dir " + DataDir() + " " + command);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_NE(r.err.find("another Duskmere is using " + DataDir()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << command;
    }
    EXPECT_EQ(ReadAll(fs::path(DataDir()) / "Saves" / "SaveData.sav"), saved);
    // This gives up the lock. The run after it succeeds on the same folder, which shows that the
    // lock was what stopped the others.
    calyx::SaveLoad::ResetForTests();
    EXPECT_EQ(Run("--data-dir " + DataDir() + " profile show").exitCode, 0);
}

}  // namespace
