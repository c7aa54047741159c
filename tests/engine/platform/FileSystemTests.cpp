#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/UtcClock.h"

namespace {

namespace fs = std::filesystem;
using engine::FileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "duskmere-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string P(const std::string& name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

TEST_F(FileSystemTest, AtomicWriteCreatesReplacesAndLeavesNoTemporaries) {
    const std::string path = P("a/b/file.txt");
    EXPECT_FALSE(FileSystem::ReadFile(path));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "first"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string("sec\0nd", 6)));
    EXPECT_EQ(FileSystem::ReadFile(path), std::string("sec\0nd", 6));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "a/b"), fs::directory_iterator()), 1);
}

TEST_F(FileSystemTest, WriteUnderAFileFailsCleanly) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("plain"), "x"));
    EXPECT_FALSE(FileSystem::WriteFileAtomic(P("plain/inner/file"), "y"));
    EXPECT_FALSE(FileSystem::CreateDirectories(P("plain/inner")));
    EXPECT_FALSE(FileSystem::ReadFile(P("a-directory-is-no-file")));
    EXPECT_FALSE(FileSystem::ReadFile(m_dir.string()));
}

// The whole file in one read of its size, and also files whose size says nothing (a /proc
// file reports 0) or that are no regular file at all (a pipe must not hang the read).
TEST_F(FileSystemTest, ReadFileTakesWholeFilesOfAnyReportedSizeAndRefusesPipes) {
    std::string big(300000, 'x');
    for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("big"), big));
    EXPECT_EQ(FileSystem::ReadFile(P("big")), big);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("empty"), ""));
    EXPECT_EQ(FileSystem::ReadFile(P("empty")), "");
    const auto status = FileSystem::ReadFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
    ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(FileSystem::ReadFile(P("pipe")));
}

TEST_F(FileSystemTest, RenameNoReplaceKeepsAnExistingTarget) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("from"), "new"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("to"), "old"));
    EXPECT_FALSE(FileSystem::RenameNoReplace(P("from"), P("to")));
    EXPECT_EQ(FileSystem::ReadFile(P("to")), "old");
    EXPECT_TRUE(FileSystem::RenameNoReplace(P("from"), P("free")));
    EXPECT_EQ(FileSystem::ReadFile(P("free")), "new");
    EXPECT_FALSE(FileSystem::Exists(P("from")));
}

// The second name is the same file, put in place of the old one in one step; a link
// through a symlink names the file it points to; nothing is left behind, also when both names
// already are one file or the file is missing.
TEST_F(FileSystemTest, LinkOverPutsTheFileItselfInPlaceOfTheTarget) {
    const auto inode = [&](const std::string& name) {
        struct stat st {};
        return ::lstat(P(name).c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto entries = [&] { return std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()); };
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("current"), "current"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("backup"), "older"));

    ASSERT_TRUE(FileSystem::LinkOver(P("current"), P("backup")));
    EXPECT_EQ(FileSystem::ReadFile(P("backup")), "current");
    EXPECT_EQ(FileSystem::ReadFile(P("current")), "current");
    EXPECT_EQ(inode("backup"), inode("current"));
    EXPECT_EQ(entries(), 2);

    ASSERT_TRUE(FileSystem::LinkOver(P("current"), P("backup")));
    EXPECT_EQ(inode("backup"), inode("current"));
    EXPECT_EQ(entries(), 2);

    // Replacing one name later leaves the other with the old bytes.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(P("current"), "newer"));
    EXPECT_EQ(FileSystem::ReadFile(P("backup")), "current");

    fs::create_symlink(P("current"), P("pointer"));
    ASSERT_TRUE(FileSystem::LinkOver(P("pointer"), P("backup")));
    EXPECT_EQ(inode("backup"), inode("current"));
    EXPECT_FALSE(fs::is_symlink(P("backup")));

    EXPECT_FALSE(FileSystem::LinkOver(P("missing"), P("backup")));
    EXPECT_EQ(FileSystem::ReadFile(P("backup")), "newer");
    EXPECT_EQ(entries(), 3);
}

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", m_xdg);
        Save("HOME", m_home);
        engine::DataDirectory::SetOverride("");
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", m_xdg);
        Restore("HOME", m_home);
        engine::DataDirectory::SetOverride("");
    }
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) ::setenv(name, slot->c_str(), 1);
        else ::unsetenv(name);
    }
    std::optional<std::string> m_xdg, m_home;
};

TEST_F(DataDirectoryTest, OverrideThenXdgThenHome) {
    ::setenv("HOME", "/home/p", 1);
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(engine::DataDirectory::Path(), "/x/data/duskmere");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::DataDirectory::Path(), "/home/p/.local/share/duskmere");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::DataDirectory::Path(), "/home/p/.local/share/duskmere");
    engine::DataDirectory::SetOverride("/from/command/line");
    EXPECT_EQ(engine::DataDirectory::Path(), "/from/command/line");
}

TEST(UtcClock, TicksCountFromYearOne) {
    using namespace std::chrono;
    const auto days = sys_days(year(1970) / 1 / 1) - sys_days(year(1) / 1 / 1);
    EXPECT_EQ(engine::UtcClock::kUnixEpochTicks, days.count() * 864'000'000'000LL);
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10 +
                     engine::UtcClock::kUnixEpochTicks;
    EXPECT_NEAR(static_cast<double>(engine::UtcClock::NowTicks()), static_cast<double>(now), 1e8);
}

}  // namespace
