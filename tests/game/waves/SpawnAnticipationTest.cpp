// Sector warnings: which sectors show for a wave, when each fades, the friendly creature's
// own warning, and the pulse held by every pause kind.

#include <gtest/gtest.h>

#include "framework/calyx/animation/ContinousCurveBased.h"
#include "game/waves/SpawnAnticipationPositioner.h"
#include "tests/game/waves/HazardFixture.h"

namespace duskmere {
namespace {

using test::Spawn;
using test::Wave;
using C = SpawnAnticipationCardinal;

// Runs waves on the match clock and checks which warnings are active at chosen moments. A warning
// is looked up by sector and kind, ordinary or misstep, so six sectors make twelve. Start loads
// the waves and starts the match, RunTo moves to a time just before or after an expected change,
// and Shown and ShownCount read the result. The last two tests look into the warnings themselves,
// at their place, turn and pulse.
class Warnings : public test::HazardMatch {
protected:
    void Start(std::vector<nlohmann::json> akWaves) {
        LoadHazards(test::EnemyLevel(1, std::move(akWaves)));
        if (HasFatalFailure()) return;
        m_kGm->StartMatch();
    }
    // A warning that does not exist counts as not shown, the same as an inactive one.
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
    // Half a second after the wave start at 2 the fade-in must be complete.
    EXPECT_NEAR(m_kWarnings->Anticipation(C::West, false)->GetComponent<engine::Image>()->Alpha(), 1.0f, 1e-4f);
    // The first West enemy at 3 starts the fade: half a second of lingering, half of fading.
    RunTo(3.9f);
    EXPECT_TRUE(Shown(C::West));
    RunTo(4.1f);
    // 3 + 0.5 + 0.5 = 4.0. The second West enemy at 3.5 must not restart the fade, or the warning
    // would last until 4.5.
    EXPECT_FALSE(Shown(C::West));
    EXPECT_TRUE(Shown(C::East));
    RunTo(6.6f);
    // The same second after East's enemy at 5.5 ends at 6.5.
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
    // The last entry is due at 7.0 and keeps the wave open, so the checks below see single
    // warnings fade and not the clearing at the wave's end.
    ASSERT_FALSE(HasFatalFailure());
    RunTo(0.2f);
    EXPECT_TRUE(Shown(C::West, true));
    EXPECT_FALSE(Shown(C::West, false));
    EXPECT_TRUE(Shown(C::East, false));
    RunTo(1.4f);
    EXPECT_TRUE(Shown(C::West, true)) << "an ordinary enemy does not clear the friendly warning";
    RunTo(2.6f);
    // The creature comes out at 1.5 and its warning takes one second to go, until 2.5.
    EXPECT_FALSE(Shown(C::West, true));
    EXPECT_FALSE(Shown(C::West, false));
}

TEST_F(Warnings, AnEnemyDuringTheFadeInLeavesTheWarningUntilTheWaveEnds) {
    Start({Wave(1, {Spawn("HalfStep", 0.2f, 1), Spawn("HalfStep", 3.0f, 0)})});
    ASSERT_FALSE(HasFatalFailure());
    // East's enemy came at 1.2, only 0.2 s into the wave. An ordinary fade would have been over by
    // 2.2, so a warning still up at 3.5 was left alone.
    RunTo(3.5f);
    EXPECT_TRUE(Shown(C::East));
    EXPECT_FALSE(m_kWarnings->Anticipation(C::East, false)->IsTransitioning());
    // The last entry is due at 4.2. One tenth of a second is too short for the usual lingering and
    // fading, so the warnings must have been switched off directly.
    RunTo(4.3f);
    EXPECT_EQ(ShownCount(), 0) << "the wave's last entry clears every warning at once";
}

TEST_F(Warnings, AWarningSitsOverItsMarkerAndPointsInwards) {
    Start({Wave(1, {Spawn("HalfStep", 1.0f, 0), Spawn("HalfStep", 0.0f, 1), Spawn("HalfStep", 3.0f, 0)})});
    ASSERT_FALSE(HasFatalFailure());
    // Markers report where their sector's warnings go, then remove themselves.
    for (auto [eSector, vAt] : {std::pair{C::West, engine::Vector3{-8, 1, 0}}, std::pair{C::East, engine::Vector3{8, 0, 0}}}) {
        engine::GameObject* o = m_engine->CreateGameObject("Marker");
        // Kept inactive until position and sector are set, because the marker reports on
        // activation; the checks below follow with no step between.
        o->SetActive(false);
        o->GetTransform()->SetPosition(vAt);
        o->AddComponent<SpawnAnticipationPositioner>()->m_eCardinal = eSector;
        o->SetActive(true);
        EXPECT_EQ(m_kWarnings->Anticipation(eSector, false)->WorldPosition(), vAt);
        EXPECT_EQ(m_kWarnings->Anticipation(eSector, true)->WorldPosition(), vAt);
    }
    m_engine->Step();
    // The wave starts at 1 and its first enemies come at 2, so both warnings are up and not yet
    // fading.
    RunTo(1.2f);
    // 100 canvas units per world unit from the canvas centre on the 1920x1080 reference.
    struct Want {
        C eSector;
        engine::Vector2 vAnchored;
        float fTurn;  // the arrow points down unturned
    };
    // From (-8, 1) the centre lies 7.125 degrees below the horizontal, to the right. Turning a
    // downward arrow to the right takes 90 degrees, less those 7.125. From (8, 0) it must point
    // left, which is 270.
    for (const Want& w : {Want{C::West, {-800, 100}, 90 - 7.125f}, Want{C::East, {800, 0}, 270}}) {
        SCOPED_TRACE(static_cast<int>(w.eSector));
        ASSERT_TRUE(Shown(w.eSector));
        const SpawnAnticipation* a = m_kWarnings->Anticipation(w.eSector, false);
        const engine::Vector2 v = a->m_rcTransform.Get()->AnchoredPosition();
        EXPECT_NEAR(v.x, w.vAnchored.x, 0.5f);
        EXPECT_NEAR(v.y, w.vAnchored.y, 0.5f);
        EXPECT_NEAR(engine::Repeat360(a->GetTransform()->LocalEulerAngles().z), w.fTurn, 0.1f);
    }
}

TEST_F(Warnings, EveryPauseKindHoldsThePulseOfAllTwelve) {
    Start({Wave(5, {Spawn("HalfStep", 0.5f, 0)})});
    ASSERT_FALSE(HasFatalFailure());
    // True only if all twelve warnings have a pulse and agree with bPaused; a missing pulse fails
    // both the paused and the resumed check.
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
        // The 5 s lead-in is still running, so no warning is due yet: the pause has to reach
        // inactive ones too, and within the call, as no frame is stepped.
        m_kGm->Pause(ePause);
        EXPECT_TRUE(pulses(true));
        m_kGm->Resume(ePause);
        EXPECT_TRUE(pulses(false));
    }
}

}  // namespace
}  // namespace duskmere
