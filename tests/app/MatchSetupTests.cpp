// `duskmere` alone plays the profile's next level: the shared match setup picks it, within
// the content's levels, and loads that level's match.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Commands.h"
#include "app/HeadlessText.h"
#include "app/MatchSetup.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLayout.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/profile/DataManager.h"
#include "game/profile/GameOptions.h"
#include "game/ui/match/MatchScreens.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace duskmere;

namespace {

TEST(MatchSetup, WithoutALevelTheProfilesNextPlayableLevelIsLoaded) {
    const fs::path dir = testsupport::FreshTempDir("match-setup");
    app::Options o;
    o.dataDir = (dir / "data").string();
    std::ostringstream err;
    // {next level in the profile, level loaded}: past the last level plays the last one.
    for (auto [next, expected] : {std::pair{2, 2}, std::pair{0, 0}, std::pair{99, 3}}) {
        ASSERT_TRUE(app::ApplyDataDir(o, err));
        DataManager::Load();
        DataManager::SetNextLevel(next);
        ASSERT_TRUE(DataManager::Save());

        engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
        app::PreparedMatch match;
        ASSERT_EQ(app::PrepareMatch(o, std::nullopt, e, err, match), 0) << err.str();
        EXPECT_EQ(match.level, expected) << "next " << next;
        EXPECT_EQ(LoadingData::Of(e).GameplayLevel(), expected);
        ASSERT_NE(match.match.Get(), nullptr);
    }
    // An explicit level the content lacks is a usage error.
    engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    app::PreparedMatch match;
    EXPECT_EQ(app::PrepareMatch(o, 12, e, err, match), 2);
    EXPECT_NE(err.str().find("--level 12 is not a level of this content"), std::string::npos);
    fs::remove_all(dir);
}

TEST(MatchSetup, LosingTheWindowsFocusOpensThePauseMenuOfARunningMatchIfWanted) {
    const fs::path dir = testsupport::FreshTempDir("focus-pause");
    app::Options o;
    o.dataDir = (dir / "data").string();
    std::ostringstream err;
    for (bool wanted : {true, false}) {
        GameOptions::Current().pauseOnFocusLoss = wanted;
        engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
        app::PreparedMatch prepared;
        ASSERT_EQ(app::PrepareMatch(o, 1, e, err, prepared), 0) << err.str();
        GameplayManager& match = *prepared.match.Get();
        app::FocusPause focus;
        // On the start screen nothing runs yet: nothing to pause.
        focus.BeforeFrame(e, 1);
        EXPECT_EQ(match.CurrentPause(), eGameplayPauses::NONE);
        ASSERT_TRUE(app::StartThroughStartScreen(e, match));
        focus.BeforeFrame(e, 1);  // the same loss again
        EXPECT_EQ(match.CurrentPause(), eGameplayPauses::NONE);
        focus.BeforeFrame(e, 2);
        for (int i = 0; i < 120; ++i) e.Step();
        EXPECT_EQ(match.CurrentPause(), wanted ? eGameplayPauses::Pause : eGameplayPauses::NONE) << wanted;
        auto* screens = e.Scenes().FindFirst<UIGameManager>();
        ASSERT_NE(screens, nullptr);
        EXPECT_EQ(screens->CurrentStateId() == eUIGameStates::Pause, wanted) << static_cast<int>(screens->CurrentStateId());
    }
    GameOptions::Current() = GameOptions{};
    fs::remove_all(dir);
}

TEST(MatchSetup, HeadlessRunsMeasureTextWithTheWindowsFontAndUnhookIt) {
    engine::Engine e;
    const engine::MonospaceTextMeasurer mono;
    {
        app::HeadlessText text(e);
        const engine::ITextMeasurer& m = engine::TextMeasurement::Of(e).Measurer();
        // A proportional font: "iii" is narrower than "WWW", unlike the fallback's cells.
        EXPECT_LT(m.Width("iii", 40), m.Width("WWW", 40));
        EXPECT_NE(m.Width("Play", 54), mono.Width("Play", 54));
    }
    EXPECT_EQ(engine::TextMeasurement::Of(e).Measurer().Width("Play", 54), mono.Width("Play", 54));
}

}  // namespace
