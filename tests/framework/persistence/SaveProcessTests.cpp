// The store across processes: a save killed at any moment, and the data folder's lock.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace calyx::test {
namespace {

class SaveProcess : public SaveStoreFixture {
protected:
    std::size_t Leftovers() const {
        return FilesStartingWith("SaveData.sav.tmp-").size() + FilesStartingWith("SaveData.sav.bak.tmp-").size();
    }
};

// A child that loads the counter, then saves it one higher, forever, reporting each save
// that returned true.
[[noreturn]] void SaveForever(int report) {
    SaveLoad::Load();
    std::int64_t n = SaveLoad::GetLong("Counter", 0).value_or(-1000);
    // Large enough that the kill often lands inside a write.
    SaveLoad::SetString("Padding", std::string(256 * 1024, 'p'));
    for (;;) {
        SaveLoad::SetLong("Counter", ++n);
        if (SaveLoad::Save() && ::write(report, &n, sizeof n) != sizeof n) ::_exit(3);
    }
}

TEST_F(SaveProcess, AKilledSaveNeverCostsTheLastGoodProgressNorLeavesTemporaryFiles) {
    std::mt19937 random(20240101);
    std::int64_t lastGood = 0;
    int leftoversSeen = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            FreshProcess();
            SaveForever(fds[1]);
        }
        ::close(fds[1]);
        ::usleep(1000 + random() % 30000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::int64_t n = 0, reported = lastGood;
        while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        ::close(fds[0]);
        leftoversSeen += Leftovers() > 0;

        FreshProcess();
        engine::LogCapture log;
        SaveLoad::Load();
        const std::int64_t loaded = SaveLoad::GetLong("Counter", 0).value_or(-1);
        // The child may have finished one more save than it could report.
        EXPECT_TRUE(loaded == reported || loaded == reported + 1) << loaded << " after " << reported;
        EXPECT_EQ(Leftovers(), 0u);
        EXPECT_TRUE(FilesStartingWith("SaveData.sav.unreadable-").empty());
        lastGood = loaded;
    }
    RecordProperty("roundsWithLeftovers", leftoversSeen);
}

TEST_F(SaveProcess, OneProcessAtATimeHoldsTheDataFolder) {
    ASSERT_EQ(SaveLoad::LockDataDirectory(), SaveLoad::LockResult::Held);
    EXPECT_EQ(SaveLoad::LockDataDirectory(), SaveLoad::LockResult::Held);  // again in the same process

    // Another process: refused while this one holds the folder.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        SaveLoad::ResetForTests();  // its copy of the lock is not its own
        SaveLoad::SetDataDirectory(m_dir.string());
        ::_exit(SaveLoad::LockDataDirectory() == SaveLoad::LockResult::Busy ? 0 : 1);
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A holder that is killed leaves the folder free.
    SaveLoad::ResetForTests();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SaveLoad::SetDataDirectory(m_dir.string());
        const char held = SaveLoad::LockDataDirectory() == SaveLoad::LockResult::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    SaveLoad::SetDataDirectory(m_dir.string());
    EXPECT_EQ(SaveLoad::LockDataDirectory(), SaveLoad::LockResult::Busy);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(SaveLoad::LockDataDirectory(), SaveLoad::LockResult::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SaveProcess, AFolderThatCantBeWrittenIsReportedOnceWithItsPath) {
    // "Saves" is a file here, so no save can ever be made.
    WriteRaw(m_dir / "Saves", "not a folder");
    engine::LogCapture log;
    SaveLoad::Load();
    SaveLoad::Load();
    std::size_t reports = 0;
    for (const auto& r : log.Records())
        reports += r.message.find("can't be written") != std::string::npos &&
                   r.message.find((m_dir / "Saves").string()) != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_FALSE(SaveLoad::Save());
}

}  // namespace
}  // namespace calyx::test
