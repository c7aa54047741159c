// Bonus creatures: scheduled from the wave start on the match clock, caught by mouse,
// touch or the controller's button (paid once, with the coin pop-up), or left alone (gone at
// the far marker, nothing paid); the menu pause stops them, the other pauses do not; a
// small pool drops appearances; the match end sends them away.

#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/input/InputMapper.h"
#include "engine/ui/Text.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/input/ControllerManager.h"
#include "game/waves/Feedback_Coins.h"
#include "tests/game/waves/HazardFixture.h"

namespace duskmere {
namespace {

using test::Spawn;
using test::Wave;

// Plays a short match with scheduled bonus creatures and checks what a catch, a pause, a full pool
// or the match end does to them and to the coin balance. Start turns records into a one-wave
// level, loads the hazards and starts the match. A test then steps until the creature is on screen
// and acts through input frames, or through HitOne directly. Tests that loop over cases call
// TearDown and SetUp themselves, so no case inherits a creature or a pause from the one before.
class BonusCreatures : public test::HazardMatch {
protected:
    // Looping tests call this between cases as well, so the controller manager is reset before
    // every new match, ahead of the base teardown.
    void TearDown() override {
        calyx::ControllerManager::ResetForTests();
        test::HazardMatch::TearDown();
    }
    // Records {wave, time, coins}; one long wave keeps the match going.
    void Start(std::vector<nlohmann::json> akRecords, float fWaveLeadIn = 0) {
        // With the default lead-in of 0, wave 0 starts with the match, so a record's time is also
        // its time on the match clock.
        nlohmann::json kLevel = test::EnemyLevel(1, {Wave(fWaveLeadIn, {Spawn("HalfStep", 40.0f)})});
        kLevel["specialElements"] = akRecords;
        LoadHazards(kLevel);
        // A fatal assertion only leaves the function it is in. Without this check the match would
        // start on a half-built scene; callers repeat the check after Start for the same reason.
        if (HasFatalFailure()) return;
        m_kGm->StartMatch();
    }
    static nlohmann::json Record(int iWave, float fTime, int iCoins) {
        return {{"wave", iWave}, {"time", fTime}, {"coins", iCoins}};
    }
    // Reads the first pooled creature, active or not, and null when the pool is empty. A non-null
    // result therefore does not mean that a creature is crossing.
    SpecialElement* Creature() const {
        auto ak = m_kSE->Elements();
        return ak.empty() ? nullptr : ak.front();
    }
    bool Out() const { return Creature() && Creature()->GetGameObject()->ActiveSelf(); }
    int Coins() const { return m_kStore->Coins(); }
    // Steps until the creature can be caught (it has walked on screen).
    void UntilCatchable() {
        // The left marker is at x = -10.6 and the screen edge at -9.6 (960 pixels at 100 per
        // unit), so a creature that has just come out must walk in before it can be caught. The
        // limit of 600 frames keeps a creature that never appears from hanging the test.
        ASSERT_TRUE(StepUntil([&] { return Creature() && Creature()->IsHittable(); }, 600));
    }
};

TEST_F(BonusCreatures, ATapPaysOnceShowsTheCoinsAndTheCreatureVanishes) {
    using Tap = std::function<void(engine::Vector2)>;
    // A tap takes two frames, press then release. In the mouse press frame the move comes first,
    // because events are applied in the order given and the button must go down at the new
    // position.
    const std::vector<std::pair<const char*, Tap>> akTaps = {
        {"mouse", [this](engine::Vector2 p) {
             Frame(engine::MouseMoveEvent{p}, engine::MouseButtonEvent{engine::MouseButton::Left, true});
             Frame(engine::MouseButtonEvent{engine::MouseButton::Left, false});
         }},
        {"touch", [this](engine::Vector2 p) {
             Frame(engine::TouchEvent{3, engine::TouchPhase::Began, p});
             Frame(engine::TouchEvent{3, engine::TouchPhase::Ended, p});
         }},
    };
    for (const auto& [sHow, fnTap] : akTaps) {
        SCOPED_TRACE(sHow);
        // The framework has already run SetUp once, so every case tears that match down first; the
        // framework's own TearDown ends the last one.
        TearDown();
        SetUp();
        Start({Record(0, 1.0f, 15)});
        ASSERT_FALSE(HasFatalFailure());
        const int iBefore = Coins();
        RunTo(0.9f);
        EXPECT_FALSE(Out()) << "not before its time";
        UntilCatchable();
        ASSERT_FALSE(HasFatalFailure());
        SpecialElement* s = Creature();
        // A tap beside it catches nothing.
        fnTap(Pixel(s->GetTransform()->Position() + engine::Vector3{0, 2, 0}));
        EXPECT_EQ(Coins(), iBefore);
        // The missed tap stepped two frames and the creature kept walking, so its position is read
        // again before the tap that should hit.
        const engine::Vector3 vCaught = s->GetTransform()->Position();
        fnTap(Pixel(vCaught));
        EXPECT_EQ(Coins(), iBefore + 15);
        EXPECT_TRUE(s->AlreadyHit());
        Feedback_Coins* kPopUp = s->FeedbackCoins();
        ASSERT_NE(kPopUp, nullptr);
        EXPECT_TRUE(kPopUp->IsShowing());
        EXPECT_EQ(kPopUp->m_tCoins.Get()->GetText(), "+15");
        // Over the spot of the catch (canvas centre origin, 100 units per world unit).
        const engine::Vector2 vHolder =
            kPopUp->GetTransform()->Parent()->GetGameObject()->GetComponent<engine::RectTransform>()->AnchoredPosition();
        // Ten canvas units are 0.1 world units, room for the walk along x. The height gets a
        // tighter limit because both markers are at y = -4.3.
        EXPECT_NEAR(vHolder.x, vCaught.x * 100, 10.0f);  // it walks on a frame before the tap lands
        EXPECT_NEAR(vHolder.y, vCaught.y * 100, 1.0f);
        fnTap(Pixel(s->GetTransform()->Position()));
        // The second tap and this direct call are two ways into a catch; neither may pay for a
        // creature already caught.
        m_kSE->HitOne();
        EXPECT_EQ(Coins(), iBefore + 15) << "caught once, paid once";
        // The catch animation ends the crossing; the pop-up finishes on its own afterwards.
        m_engine->Run(30);
        EXPECT_FALSE(Out());
        m_engine->Run(60);
        EXPECT_FALSE(kPopUp->IsShowing());
        EXPECT_EQ(Coins(), iBefore + 15);
    }
}

TEST_F(BonusCreatures, LeftAloneItWalksToTheFarMarkerAndPaysNothing) {
    Start({Record(0, 0.0f, 20)});
    ASSERT_FALSE(HasFatalFailure());
    const int iBefore = Coins();
    m_engine->Step();
    ASSERT_TRUE(Out());
    EXPECT_FALSE(Creature()->IsHittable()) << "off screen at the left marker";
    UntilCatchable();
    ASSERT_TRUE(StepUntil([&] { return !Out(); }, 1200));
    // The position can still be read once the creature is inactive, and it must be the right
    // marker's own x, not a point just short of it.
    EXPECT_NEAR(Creature()->GetTransform()->Position().x, 10.6f, 1e-4f);
    EXPECT_EQ(Coins(), iBefore);
    EXPECT_FALSE(Creature()->FeedbackCoins()->IsShowing());
}

TEST_F(BonusCreatures, TheControllerButtonCatchesTheCreatureOnScreen) {
    struct Press {
        const char* sName;
        std::function<void()> fnPress;
    };
    const std::vector<Press> akPresses = {
        {"keyboard X", [this] { Frame(engine::KeyEvent{engine::Key::X, true}); }},
        {"pad A", [this] {
             Frame(engine::GamepadButtonEvent{0, engine::GamepadButton::A, true});
         }},
    };
    for (const Press& p : akPresses) {
        SCOPED_TRACE(p.sName);
        TearDown();
        SetUp();
        Start({Record(0, 0.0f, 12)});
        ASSERT_FALSE(HasFatalFailure());
        // The presses reach the game through the bindings file of the content folder, so this case
        // also depends on X and pad A being bound there.
        engine::InputBindings b = engine::InputMapper::LoadBindingsFile(
            std::string(build::kSourceContentDir) + "/input/bindings.json");
        ASSERT_TRUE(b.Ok());
        ASSERT_TRUE(m_engine->Services().Get<engine::InputMapper>().Apply(b));
        m_engine->CreateGameObject("ControllerManager")->AddComponent<calyx::ControllerManager>();
        // Announces pad 0 before any press and steps one frame, which also lets the creature due
        // at 0 come out at the left marker.
        Frame(engine::GamepadConnectionEvent{0, true});
        const int iBefore = Coins();
        p.fnPress();
        EXPECT_EQ(Coins(), iBefore) << "not catchable off screen";
        // Lets go of both inputs, whichever the case used, so that the next press is a new one and
        // not a button still held.
        Frame(engine::KeyEvent{engine::Key::X, false}, engine::GamepadButtonEvent{0, engine::GamepadButton::A, false});
        UntilCatchable();
        ASSERT_FALSE(HasFatalFailure());
        p.fnPress();
        EXPECT_EQ(Coins(), iBefore + 12);
        EXPECT_TRUE(Creature()->FeedbackCoins()->IsShowing());
    }
}

TEST_F(BonusCreatures, OnlyTheMenuPauseStopsIt) {
    struct Case {
        eGameplayPauses ePause;
        bool bStops;
    };
    for (const Case& c : {Case{eGameplayPauses::Pause, true}, Case{eGameplayPauses::Rotation, false},
                          Case{eGameplayPauses::Tactic, false}}) {
        SCOPED_TRACE(static_cast<int>(c.ePause));
        TearDown();
        SetUp();
        Start({Record(0, 0.0f, 10)});
        ASSERT_FALSE(HasFatalFailure());
        UntilCatchable();
        ASSERT_FALSE(HasFatalFailure());
        SpecialElement* s = Creature();
        m_kGm->Pause(c.ePause);
        // Read with no step after the pause, so the exact comparison below fails if the creature
        // moves at all in 60 frames.
        const float fX = s->GetTransform()->Position().x;
        m_engine->Run(60);
        EXPECT_EQ(s->GetTransform()->Position().x == fX, c.bStops);
        EXPECT_EQ(s->IsPaused(), c.bStops);
        EXPECT_EQ(s->GetComponent<calyx::SpriteAnimation>()->IsPaused(), c.bStops);
        if (c.bStops) {
            Frame(engine::MouseMoveEvent{Pixel(s->GetTransform()->Position())},
                  engine::MouseButtonEvent{engine::MouseButton::Left, true});
            Frame(engine::MouseButtonEvent{engine::MouseButton::Left, false});
            EXPECT_FALSE(s->AlreadyHit()) << "no catch through the menu";
        }
        m_kGm->Resume(c.ePause);
        m_engine->Run(2);
        EXPECT_GT(s->GetTransform()->Position().x, fX);
        if (!c.bStops) {
            // Still catchable while a ring turns or the tactic pause holds the battle.
            m_kGm->Pause(c.ePause);
            // The direct call steps no frame, so the catch has to work while the pause is still in
            // force.
            m_kSE->HitOne();
            EXPECT_TRUE(s->AlreadyHit());
        }
    }
}

TEST_F(BonusCreatures, APoolOfOneDropsAppearancesWhileItsCreatureIsOut) {
    Start({Record(0, 0.0f, 10), Record(0, 5.0f, 10), Record(0, 5.0f, 10)}, 0);
    ASSERT_FALSE(HasFatalFailure());
    // Three records give a pool of one here, while the four of the match-end test give two: the
    // pool can be smaller than the number of appearances.
    EXPECT_EQ(m_kSE->Elements().size(), 1u);
    m_engine->Step();
    ASSERT_TRUE(Out());
    RunTo(5.5f);
    ASSERT_TRUE(Out()) << "still crossing when the other two are due";
    ASSERT_TRUE(StepUntil([&] { return !Out(); }, 1200));
    // Three more seconds of match time with the only creature free again; an appearance that had
    // been queued instead of dropped would switch it back on.
    RunTo(m_kGm->GameTimer() + 3.0f);
    EXPECT_FALSE(Out()) << "the dropped appearances do not come later";
}

TEST_F(BonusCreatures, TheMatchEndSendsItAwayAndCancelsWhatIsDue) {
    Start({Record(0, 0.0f, 10), Record(0, 3.0f, 10), Record(0, 3.0f, 10), Record(0, 3.0f, 10)});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_kSE->Elements().size(), 2u);
    UntilCatchable();
    ASSERT_FALSE(HasFatalFailure());
    const int iBefore = Coins();
    m_kGm->GameOver();
    // Checked before any step: the creatures must be gone by the time GameOver returns.
    for (SpecialElement* s : m_kSE->Elements()) EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
    m_kSE->HitOne();
    // 300 frames are five seconds at 60 a second, enough to pass the 3 s at which the other
    // records were due.
    m_engine->Run(300);
    for (SpecialElement* s : m_kSE->Elements()) EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Coins(), iBefore);
}

TEST_F(BonusCreatures, ALevelWithoutRecordsBuildsNothing) {
    Start({});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_kSE->HasPool());
    EXPECT_TRUE(m_kSE->Elements().empty());
    // With no pool, a catch, a pause, a resume and plain stepping must all get by without a
    // creature.
    m_kSE->HitOne();
    m_kGm->Pause(eGameplayPauses::Pause);
    m_kGm->Resume(eGameplayPauses::Pause);
    m_engine->Run(30);
}

}  // namespace
}  // namespace duskmere
