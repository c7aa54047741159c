// Sector warnings: which sectors show for a wave, when each fades, the friendly creature's
// own warning, and the pulse held by every pause kind.

#include <gtest/gtest.h>

#include "framework/calyx/animation/ContinousCurveBased.h"
#include "tests/game/waves/HazardFixture.h"

namespace duskmere {
namespace {

using test::Spawn;
using test::Wave;
using C = SpawnAnticipationCardinal;

class Warnings : public test::HazardMatch {
protected:
    void Start(std::vector<nlohmann::json> akWaves) {
        LoadHazards(test::EnemyLevel(1, std::move(akWaves)));
        if (HasFatalFailure()) return;
        m_kGm->StartMatch();
    }
    bool Shown(C e, bool bMisstep = false) const {
        SpawnAnticipation* a = m_kWarnings->Anticipation(e, bMisstep);
        return a && a->GetGameObject()->ActiveSelf();
    }
    int ShownCount() const {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            for (bool b : {false, true}) n += Shown(static_cast<C>(i), b);
        return n;
    }
};

TEST_F(Warnings, EachSectorOfTheWaveShowsOnceAndFadesAfterItsFirstEnemy) {
    // West at 3 and 3.5, East at 5.5, West again at 8.5 (match clock); lead-in 2 s.
    Start({Wave(2, {Spawn("HalfStep", 1.0f, 0), Spawn("HalfStep", 0.5f, 2), Spawn("HalfStep", 2.0f, 1),
                    Spawn("HalfStep", 3.0f, 0)})});
    ASSERT_FALSE(HasFatalFailure());
    RunTo(1.9f);
    EXPECT_EQ(ShownCount(), 0) << "nothing during the lead-in";
    RunTo(2.5f);
    EXPECT_TRUE(Shown(C::West));
    EXPECT_TRUE(Shown(C::East));
    EXPECT_EQ(ShownCount(), 2);
    EXPECT_NEAR(m_kWarnings->Anticipation(C::West, false)->GetComponent<engine::Image>()->Alpha(), 1.0f, 1e-4f);
    // The first West enemy at 3 starts the fade: half a second of lingering, half of fading.
    RunTo(3.9f);
    EXPECT_TRUE(Shown(C::West));
    RunTo(4.1f);
    EXPECT_FALSE(Shown(C::West));
    EXPECT_TRUE(Shown(C::East));
    RunTo(6.6f);
    EXPECT_FALSE(Shown(C::East));
    RunTo(8.4f);
    EXPECT_FALSE(Shown(C::West)) << "a later enemy of a faded sector brings nothing back";
    RunTo(9.0f);
    EXPECT_EQ(ShownCount(), 0);
}

TEST_F(Warnings, AFriendlyCreatureSectorShowsOnlyItsOwnWarningUntilTheCreatureComesOut) {
    // West: an enemy at 0.5, the friendly creature at 1.5; East: an enemy at 2.0; no lead-in.
    Start({Wave(0, {Spawn("HalfStep", 0.5f, 0), Spawn("Misstep", 1.0f, 2), Spawn("HalfStep", 0.5f, 1),
                    Spawn("HalfStep", 5.0f, 1)})});
    ASSERT_FALSE(HasFatalFailure());
    RunTo(0.2f);
    EXPECT_TRUE(Shown(C::West, true));
    EXPECT_FALSE(Shown(C::West, false));
    EXPECT_TRUE(Shown(C::East, false));
    RunTo(1.4f);
    EXPECT_TRUE(Shown(C::West, true)) << "an ordinary enemy does not clear the friendly warning";
    RunTo(2.6f);
    EXPECT_FALSE(Shown(C::West, true));
    EXPECT_FALSE(Shown(C::West, false));
}

TEST_F(Warnings, AnEnemyDuringTheFadeInLeavesTheWarningUntilTheWaveEnds) {
    Start({Wave(1, {Spawn("HalfStep", 0.2f, 1), Spawn("HalfStep", 3.0f, 0)})});
    ASSERT_FALSE(HasFatalFailure());
    RunTo(3.5f);
    EXPECT_TRUE(Shown(C::East));
    EXPECT_FALSE(m_kWarnings->Anticipation(C::East, false)->IsTransitioning());
    RunTo(4.3f);
    EXPECT_EQ(ShownCount(), 0) << "the wave's last entry clears every warning at once";
}

TEST_F(Warnings, EveryPauseKindHoldsThePulseOfAllTwelve) {
    Start({Wave(5, {Spawn("HalfStep", 0.5f, 0)})});
    ASSERT_FALSE(HasFatalFailure());
    auto pulses = [&](bool bPaused) {
        for (int i = 0; i < 6; ++i)
            for (bool b : {false, true}) {
                const calyx::ContinuosScale* k = m_kWarnings->Anticipation(static_cast<C>(i), b)->m_kContinuosScale.Get();
                if (!k || k->Paused() != bPaused) return false;
            }
        return true;
    };
    for (auto ePause : {eGameplayPauses::Pause, eGameplayPauses::Rotation, eGameplayPauses::Tactic}) {
        SCOPED_TRACE(static_cast<int>(ePause));
        m_kGm->Pause(ePause);
        EXPECT_TRUE(pulses(true));
        m_kGm->Resume(ePause);
        EXPECT_TRUE(pulses(false));
    }
}

}  // namespace
}  // namespace duskmere
