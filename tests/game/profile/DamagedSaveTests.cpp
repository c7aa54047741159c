// A damaged save never costs the player's progress: what loads, what is kept aside and what
// the next save writes, for each way the main file (and the backup) can be damaged.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/profile/DataManager.h"
#include "tests/game/profile/ProfileFixture.h"

namespace duskmere {
namespace {

namespace fs = std::filesystem;
using calyx::Encrypt;
using calyx::SaveLoad;
using calyx::test::PassPhrase;
using calyx::test::ReadRaw;
using calyx::test::WriteRaw;

// The two good profiles of a player: the older one ends up in the backup.
constexpr std::int64_t kBackupCoins = 30, kMainCoins = 40;

// Builds a save folder with a good main file and a good backup, which the tests then damage on
// disk before loading again. Saves go through DataManager, so the files are the ones the game
// itself would write.
class DamagedSave : public test::ProfileFixture {
public:
    // The table's cases reach these from outside the fixture.
    using SaveStoreFixture::BackupFile;
    using SaveStoreFixture::SaveFile;
    using ProfileFixture::Restart;

    // Two saves: the main file holds kMainCoins, the backup kBackupCoins.
    void TwoGoodSaves() {
        // The first round writes 30 coins to the main file. The second loads them, sets 40 and
        // saves, which turns the 30-coin file into the backup. A failed ASSERT here leaves only
        // this helper, not the calling test.
        for (std::int64_t coins : {kBackupCoins, kMainCoins}) {
            Restart();
            DataManager::Load();
            DataManager::Instance().SetCoins(coins);
            DataManager::SetLevelStars(0, 3);
            ASSERT_TRUE(DataManager::Save());
        }
        // Drops the profile in memory, so the caller's next Load has to read the files.
        Restart();
    }
    // The main file's plain JSON with one entry changed, enciphered again.
    std::string MainWith(const std::function<void(nlohmann::ordered_json&)>& change) const {
        // The result deciphers and parses like a real save, so only the changed entry can make the
        // load refuse it. Nothing is written here; the caller puts the bytes in place.
        auto plain = nlohmann::ordered_json::parse(PlainOfFile());
        change(plain);
        return Encrypt::EncryptString(plain.dump(), PassPhrase());
    }
    // The main file's and the backup's damaged copies.
    std::vector<fs::path> Aside() const {
        // The two prefixes part after "SaveData.sav", so no file is counted twice.
        auto found = FilesStartingWith("SaveData.sav.unreadable-");
        for (auto& p : FilesStartingWith("SaveData.sav.bak.unreadable-")) found.push_back(p);
        return found;
    }
};

using Damage = std::function<void(DamagedSave&, const fs::path&)>;

// The lambda holds its own copy of the bytes, as it is called long after this function has
// returned.
Damage Bytes(std::string bytes) {
    return [bytes](DamagedSave&, const fs::path& p) { WriteRaw(p, bytes); };
}

// Each case starts from two good saves, damages one or both, loads, saves and loads again. Loading
// may only read; it is the save that moves damaged files aside.
TEST_F(DamagedSave, LoadsTheLastGoodProgressAndKeepsEveryDamagedFileAside) {
    enum class Backup { Unchanged, Gone };
    // A case sets either mainBytes or mainOther; an empty mainBytes sends the loop to mainOther,
    // which must then be callable. A loadsCoins of 0 stands for a fresh profile, when neither file
    // can be used. keptAside counts main file and backup together, so a missing main file adds
    // nothing to it.
    struct Case {
        const char* how;
        std::function<std::string(DamagedSave&)> mainBytes;  // the damaged main file's bytes, or
        Damage mainOther;                                    // something that is not a file
        Damage backup;                                       // damage to the backup too
        std::int64_t loadsCoins;
        std::size_t keptAside;
        Backup backupAfterSave;
    };
    const Case cases[] = {
        {"a volume beyond 32 bits",
         [](DamagedSave& t) { return t.MainWith([](auto& j) { j["Volume"] = std::int64_t{1} << 40; }); }, {}, {},
         kBackupCoins, 1, Backup::Unchanged},
        {"a next level beyond 32 bits",
         [](DamagedSave& t) { return t.MainWith([](auto& j) { j["NextLevel"] = std::int64_t{1} << 40; }); }, {}, {},
         kBackupCoins, 1, Backup::Unchanged},
        {"text where the coins belong",
         [](DamagedSave& t) { return t.MainWith([](auto& j) { j["Coins"] = "lots"; }); }, {}, {}, kBackupCoins, 1,
         Backup::Unchanged},
        {"a number where a bool belongs",
         [](DamagedSave& t) { return t.MainWith([](auto& j) { j["Music"] = 5; }); }, {}, {}, kBackupCoins, 1,
         Backup::Unchanged},
        {"more stars than levels",
         [](DamagedSave& t) {
             // One entry more than there are levels, each a valid star count by itself, so only
             // the length of the list is wrong.
             return t.MainWith([](auto& j) { j["Stars"]["$values"] = std::vector<int>(DataManager::Levels + 1, 1); });
         },
         {}, {}, kBackupCoins, 1, Backup::Unchanged},
        {"not a save at all", [](DamagedSave&) { return std::string("random text"); }, {}, {}, kBackupCoins, 1,
         Backup::Unchanged},
        {"cut short", [](DamagedSave& t) { return ReadRaw(t.SaveFile()).substr(0, 40); }, {}, {}, kBackupCoins, 1,
         Backup::Unchanged},
        {"empty", [](DamagedSave&) { return std::string(); }, {}, {}, kBackupCoins, 1, Backup::Unchanged},
        {"over 16 MiB", [](DamagedSave&) { return std::string((16u << 20) + 1, 'A'); }, {}, {}, kBackupCoins, 1,
         Backup::Unchanged},
        {"missing", {}, [](DamagedSave&, const fs::path& p) { fs::remove(p); }, {}, kBackupCoins, 0,
         Backup::Unchanged},
        {"a directory", {}, [](DamagedSave&, const fs::path& p) { fs::remove(p), fs::create_directory(p); }, {},
         kBackupCoins, 1, Backup::Unchanged},
        {"a pipe", {}, [](DamagedSave&, const fs::path& p) { fs::remove(p), ::mkfifo(p.c_str(), 0600); }, {},
         kBackupCoins, 1, Backup::Unchanged},
        {"a link to a device", {},
         [](DamagedSave&, const fs::path& p) { fs::remove(p), fs::create_symlink("/dev/zero", p); }, {}, kBackupCoins,
         1, Backup::Unchanged},
        {"a loop of links", {}, [](DamagedSave&, const fs::path& p) { fs::remove(p), fs::create_symlink(p, p); }, {},
         kBackupCoins, 1, Backup::Unchanged},
        {"a link to nothing", {},
         [](DamagedSave&, const fs::path& p) { fs::remove(p), fs::create_symlink(p.string() + ".gone", p); }, {},
         kBackupCoins, 1, Backup::Unchanged},
        {"wrong kind, and the backup not a save",
         [](DamagedSave& t) { return t.MainWith([](auto& j) { j["Coins"] = "lots"; }); }, {}, Bytes("garbage"), 0, 2,
         Backup::Gone},
        {"missing, and the backup of the wrong kind", {}, [](DamagedSave&, const fs::path& p) { fs::remove(p); },
         [](DamagedSave& t, const fs::path& p) {
             // Enciphered with the right pass phrase and valid as JSON, so the text in Level is
             // what makes this backup unusable.
             WriteRaw(p, Encrypt::EncryptString(R"({"$type":"Duskmere.SaveTable","Level":"x"})", PassPhrase()));
             (void)t;
         },
         0, 1, Backup::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Clears the copies kept aside by the case before, which would spoil the count. remove_all
        // deletes a link itself and does not follow it, so the link to the device does no harm
        // here.
        fs::remove_all(Saves());
        TwoGoodSaves();
        const std::string backupBefore = ReadRaw(BackupFile());
        std::string mainBytes;
        // For damage that is not plain bytes, mainBytes stays empty and the later comparisons of
        // the main file's content do not apply.
        if (c.mainBytes) {
            mainBytes = c.mainBytes(*this);
            WriteRaw(SaveFile(), mainBytes);
        } else {
            c.mainOther(*this, SaveFile());
        }
        if (c.backup) c.backup(*this, BackupFile());
        // Read after the damage is done, to compare with the copy kept aside after the save.
        const std::string damagedBackup = c.backup ? ReadRaw(BackupFile()) : std::string();

        Restart();
        // Starts after the restart, so it holds only what this load and the later steps log, not
        // the messages of the two good saves.
        engine::LogCapture log;
        DataManager::Load();
        EXPECT_EQ(DataManager::Instance().Coins(), c.loadsCoins);
        if (c.loadsCoins == kBackupCoins) {
            // One warning names both files.
            bool both = false;
            // The main file's path is also the beginning of the backup's path, so finding it alone
            // would prove nothing. With the space after it, it matches only where the main file
            // itself is named.
            for (const auto& r : log.Records())
                both |= r.level == engine::LogLevel::Warning && r.message.find(BackupFile().string()) != std::string::npos &&
                        r.message.find(SaveFile().string() + " ") != std::string::npos;
            EXPECT_TRUE(both);
        }
        EXPECT_TRUE(Aside().empty()) << "loading changes no file";
        if (c.mainBytes) {
            EXPECT_EQ(ReadRaw(SaveFile()), mainBytes);
        }

        ASSERT_TRUE(DataManager::Save());
        const auto aside = Aside();
        EXPECT_EQ(aside.size(), c.keptAside);
        for (const fs::path& p : aside) {
            // symlink_status looks at the entry itself and not at a link's target. Directories,
            // pipes and links are counted above but not read: reading a pipe with no writer would
            // block, and /dev/zero never ends.
            if (!fs::is_regular_file(fs::symlink_status(p))) continue;
            const std::string kept = ReadRaw(p);
            EXPECT_TRUE(kept == mainBytes || (c.backup && kept == damagedBackup)) << p;
        }
        // A save normally turns the old main file into the backup. Here the main file was bad, so
        // a good backup must stay byte for byte as it was, while a bad one is moved aside and
        // nothing takes its place.
        if (c.backupAfterSave == Backup::Unchanged) {
            EXPECT_EQ(ReadRaw(BackupFile()), backupBefore);
        } else {
            // Asking about the entry itself means that even a link to nothing under this name
            // would fail the check.
            EXPECT_FALSE(fs::exists(fs::symlink_status(BackupFile())));
        }

        // The next start loads what was saved, whatever lay in the folder before.
        Restart();
        DataManager::Load();
        EXPECT_EQ(DataManager::Instance().Coins(), c.loadsCoins);
        // The three stars were saved along with the coins, so they show that the whole profile
        // came back and not just one entry.
        EXPECT_EQ(DataManager::GetLevelStars(0), c.loadsCoins ? 3 : 0);
    }
}

// A second save after the fresh start must not replace the damaged files either.
TEST_F(DamagedSave, BothFilesBadStayAsideThroughLaterSaves) {
    TwoGoodSaves();
    WriteRaw(SaveFile(), "garbage one");
    WriteRaw(BackupFile(), "garbage two");
    Restart();
    DataManager::Load();
    // The first save moves both damaged files aside. The next two find a good main file and go
    // through the normal change of backup, which must neither add copies nor overwrite these two.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DataManager::Save());
    std::vector<std::string> kept;
    for (const auto& p : Aside()) kept.push_back(ReadRaw(p));
    // The names of the copies say nothing about the order of their contents, so the texts are
    // sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"garbage one", "garbage two"}));
}

TEST_F(DamagedSave, AnUnreadableMainFileFallsBackToTheBackup) {
    // Root passes the permission check, so the file below would still open and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TwoGoodSaves();
    // The file is there and its content is good; only opening it fails, unlike the damaged and
    // missing files in the table.
    fs::permissions(SaveFile(), fs::perms::none);
    Restart();
    DataManager::Load();
    EXPECT_EQ(DataManager::Instance().Coins(), kBackupCoins);
}

TEST_F(DamagedSave, ResetKeepsTheProgressAsTheBackup) {
    TwoGoodSaves();
    DataManager::Load();
    // The reset saves a fresh profile over the main file, so the 40-coin file becomes the backup
    // and pushes out the one with 30.
    ASSERT_TRUE(DataManager::Reset());
    EXPECT_EQ(DataManager::Instance().Coins(), 0);
    Restart();
    // Main file and backup share one format, so copying the raw bytes is enough. The restart
    // before it makes the load read this file and not the profile left by the reset.
    WriteRaw(SaveFile(), ReadRaw(BackupFile()));  // undo the reset by hand
    DataManager::Load();
    EXPECT_EQ(DataManager::Instance().Coins(), kMainCoins);
}

}  // namespace
}  // namespace duskmere
