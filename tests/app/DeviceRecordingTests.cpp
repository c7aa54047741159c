// The committed recordings of level 0 played from its start screen to a win with one input
// device each (tests/replays/level0-*.rec), replayed by the binary as a player's recording
// is. DUSKMERE_UPDATE_RECORDINGS=1 plays them again with the device player and rewrites them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessMatch.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"
#include "tests/app/DevicePlayer.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace duskmere {
namespace {

struct DeviceCase {
    const char* sName;
    test::eDevice eDevice;
    // The only event kinds its recording may hold.
    std::set<std::string> asEvents;
};

const DeviceCase kCases[] = {
    {"mouse", test::eDevice::Mouse, {"mouse", "button"}},
    {"keyboard", test::eDevice::Keyboard, {"key"}},
    {"pad", test::eDevice::Pad, {"pad", "padbutton", "padaxis"}},
};

fs::path RecordingPath(const DeviceCase& d) {
    return fs::path(DUSKMERE_TEST_DATA).parent_path() / "replays" / (std::string("level0-") + d.sName + ".rec");
}

class DeviceRecording : public ::testing::TestWithParam<DeviceCase> {
protected:
    void SetUp() override { m_dir = testsupport::FreshTempDir(std::string("device-") + GetParam().sName); }
    void TearDown() override {
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        fs::remove_all(m_dir);
    }

    testsupport::RunResult Run(const std::string& args) {
        return testsupport::RunCaptured(std::string(DUSKMERE_BINARY) + " --data-dir " + (m_dir / "data").string() + " " + args,
                                        m_dir);
    }

    // Plays level 0 with the device player and writes what it pressed.
    void Rewrite(const DeviceCase& d) {
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        app::Options o;
        o.command = app::Command::Headless;
        o.level = 0;
        o.seed = 1;
        o.dataDir = (m_dir / "record-data").string();
        o.record = RecordingPath(d).string();
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadlessMatch(o, out, err, std::make_unique<test::DevicePlayer>(d.eDevice)), 0) << err.str();
        ASSERT_EQ(nlohmann::json::parse(out.str())["result"], "success") << d.sName << ": " << out.str();
    }

    fs::path m_dir;
};

TEST_P(DeviceRecording, WinsLevelZeroFromItsStartScreenWithThatDeviceAlone) {
    const DeviceCase& d = GetParam();
    if (const char* u = std::getenv("DUSKMERE_UPDATE_RECORDINGS"); u && std::string(u) == "1") Rewrite(d);
    const fs::path rec = RecordingPath(d);
    ASSERT_TRUE(fs::exists(rec)) << rec;

    // Nothing but that device's events.
    std::ifstream in(rec);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "duskmere-input 2");
    int events = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string frame, kind;
        words >> frame >> kind;
        if (kind.empty() || frame.starts_with("#")) continue;
        EXPECT_TRUE(d.asEvents.count(kind)) << d.sName << " recording holds: " << line;
        ++events;
    }
    EXPECT_GT(events, 4);

    testsupport::RunResult r = Run("--headless --level 0 --seed 1 --replay " + rec.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s["result"], "success") << r.out;
    EXPECT_GE(s["stars"].get<int>(), 1) << r.out;
    EXPECT_GE(s["towersBuilt"].get<int>(), 2) << r.out;
    // The same input gives the same match.
    fs::remove_all(m_dir / "data");
    EXPECT_EQ(Run("--headless --level 0 --seed 1 --replay " + rec.string()).out, r.out);

    // The win is in the profile: stars of level 0, level 1 open, the place-tower lesson learnt.
    testsupport::RunResult profile = Run("profile show");
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    nlohmann::json p = nlohmann::json::parse(profile.out);
    EXPECT_EQ(p["NextLevel"], 1) << profile.out;
    EXPECT_EQ(p["Stars"][0], s["stars"]) << profile.out;
    EXPECT_EQ(p["Tutorials"][0], true) << profile.out;
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceRecording, ::testing::ValuesIn(kCases),
                         [](const auto& kCase) { return std::string(kCase.param.sName); });

}  // namespace
}  // namespace duskmere
