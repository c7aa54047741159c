// The popup layer drawn over a running match with the real art and font: every picture of
// it comes from the art set. The frames are written for a look by eye.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Commands.h"
#include "app/MatchSetup.h"
#include "backends/sdl/SdlRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/match/GameplayManager.h"
#include "game/ui/popups/PopupBuilder.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace duskmere;

namespace {

// Runs once for each popup kind: a real match is prepared on a throwaway data folder, the popup is
// opened over it a few frames in, and the last frame is saved as a PNG. The test fails on a
// texture loading warning or a missing file, while the look itself is left to a person. TearDown
// removes only the data folder, so the pictures stay in the test output folder.
class PopupLook : public ::testing::TestWithParam<ePopupType> {
protected:
    void SetUp() override { m_dir = testsupport::FreshTempDir("popup-look"); }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_P(PopupLook, DrawsFromTheArtOverTheMatch) {
    // Starts capturing before the engine and match exist, so warnings logged while they are set up
    // count too.
    engine::LogCapture log;
    engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    app::Options o;
    o.dataDir = (m_dir / "data").string();
    std::ostringstream err;
    ASSERT_TRUE(app::ApplyDataDir(o, err));
    app::PreparedMatch match;
    ASSERT_EQ(app::PrepareMatch(o, 0, e, err, match), 0) << err.str();
    PopupManager* popups = BuildPopupManager(e);

    engine::sdl::ScreenshotOptions shot;
    shot.contentDir = match.contentDir;
    shot.outputPath = std::string(DUSKMERE_TEST_OUTPUT) + "/popup_" + std::string(ToString(GetParam())) + ".png";
    shot.width = 1280;
    shot.height = 720;
    shot.frames = 40;
    fs::create_directories(DUSKMERE_TEST_OUTPUT);
    ASSERT_TRUE(engine::sdl::RunScreenshot(e, shot, [&](int frame) {
        // Opening at frame 5 of 40 leaves about 35 frames, over half a second at 60 a second,
        // before the picture.
        if (frame != 5) return;
        // YES_NO comes through the default, as would a kind added to the list below without its
        // own case.
        switch (GetParam()) {
            case ePopupType::NEW_ENEMY: popups->ShowPopup_NewEnemy(eEnemyType::BigFoot, [] {}); break;
            case ePopupType::TOWER_WIKI: popups->ShowPopup_TowerWiki(eTowerType::Ice); break;
            default: popups->ShowPopup_YesNo("Oops!", "You still have free tower picks. Start the night anyway?", [] {}, [] {});
        }
    }));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "TextureCache - Load()"));
    EXPECT_TRUE(fs::exists(shot.outputPath));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopupLook, ::testing::Values(ePopupType::YES_NO, ePopupType::NEW_ENEMY, ePopupType::TOWER_WIKI),
                         [](const auto& kCase) { return std::string(ToString(kCase.param)); });

}  // namespace
