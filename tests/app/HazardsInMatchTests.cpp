// The shipped match with its hazards: the board's markers place the sector warnings, a wave
// shows the warnings of its spawn points' sectors, and the level's bonus creature is pooled.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Commands.h"
#include "app/MatchSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/match/GameplayManager.h"
#include "game/waves/SEManager.h"
#include "game/waves/SpawnAnticipation.h"
#include "game/waves/SpawnAnticipationManager.h"
#include "game/waves/SpawnManager.h"
#include "game/waves/SpecialElement.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace duskmere;
using C = SpawnAnticipationCardinal;

namespace {

TEST(HazardsInMatch, TheFirstWaveOfLevelFourWarnsFromItsThreeSectors) {
    const fs::path dir = testsupport::FreshTempDir("hazards-in-match");
    app::Options o;
    o.dataDir = (dir / "data").string();
    std::ostringstream err;
    ASSERT_TRUE(app::ApplyDataDir(o, err));
    engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    app::PreparedMatch match;
    // Level index 3: Board_W1_L4 with spawn points at the top and the two lower corners.
    ASSERT_EQ(app::PrepareMatch(o, 3, e, err, match), 0) << err.str();
    GameplayManager* gm = match.match.Get();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 120 && gm->IsLoading(); ++i) e.Step();
    ASSERT_FALSE(gm->IsLoading());

    auto* kWarnings = e.Scenes().FindFirst<SpawnAnticipationManager>();
    ASSERT_NE(kWarnings, nullptr);
    struct Sector {
        C eSector;
        engine::Vector3 vAt;  // the spawn point pulled into the view
    };
    const Sector akUsed[] = {{C::North_West, {0, 4.5f, 0}}, {C::South_East, {5.629f, -3.25f, 0}}, {C::South_West, {-5.629f, -3.25f, 0}}};
    for (const Sector& s : akUsed) {
        const SpawnAnticipation* a = kWarnings->Anticipation(s.eSector, false);
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->WorldPosition().x, s.vAt.x, 1e-3f);
        EXPECT_NEAR(a->WorldPosition().y, s.vAt.y, 1e-3f);
    }

    bool bShownAtStart = false;
    gm->SpawnManager()->OnWaveStarted.Subscribe([&](int w) {
        if (w != 0) return;
        int iShown = 0;
        for (int i = 0; i < 6; ++i)
            for (bool b : {false, true})
                iShown += kWarnings->Anticipation(static_cast<C>(i), b)->GetGameObject()->ActiveSelf();
        bShownAtStart = iShown == 3;
        for (const Sector& s : akUsed)
            bShownAtStart = bShownAtStart && kWarnings->Anticipation(s.eSector, false)->GetGameObject()->ActiveSelf();
    });
    app::StartPreparedMatch(*gm);
    for (int i = 0; i < 60 * 20 && gm->SpawnManager()->CurrentWave() == nullptr; ++i) e.Step();
    for (int i = 0; i < 60 * 20 && !bShownAtStart; ++i) e.Step();
    EXPECT_TRUE(bShownAtStart);

    // Two records: a pool of one creature, waiting inactive.
    auto* kSE = e.Scenes().FindFirst<SEManager>();
    ASSERT_NE(kSE, nullptr);
    ASSERT_EQ(kSE->Elements().size(), 1u);
    EXPECT_FALSE(kSE->Elements().front()->GetGameObject()->ActiveSelf());
    fs::remove_all(dir);
}

}  // namespace
