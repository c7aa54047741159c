#include <gtest/gtest.h>

#include "tests/game/rings/RingFixture.h"

namespace duskmere {
namespace {

using engine::Vector2;
using P = eGameplayPauses;
using S = eCircleStatus;

// ---- the snapping grid ------------------------------------------------------------------------

struct SnapCase {
    float fRelease, fGrid, fNormalised, fTarget;
};

TEST(CircleSnap, ReleaseAnglesSnapToTheGridOfWholeDegrees) {
    const SnapCase cases[] = {
        {67.9f, 45, 67, 45},   // 67 - 45 = 22 < 22.5
        {68.0f, 45, 68, 90},   // 23 >= 22.5
        {-10.0f, 45, 350, 360},
        {90.0f, 45, 90, 90},
        {22.5f, 45, 22, 0},
        {-0.5f, 45, 0, 0},     // truncated toward zero first
        {405.0f, 45, 45, 45},
        {-370.0f, 45, 350, 360},
        {15.0f, 30, 15, 30},   // halves round up
        {14.9f, 30, 14, 0},
        {100.0f, 0, 100, 0},   // a zero grid rests at 0
    };
    for (const auto& c : cases) {
        float n = -1;
        EXPECT_EQ(Circle::SnapTarget(c.fRelease, c.fGrid, &n), c.fTarget) << c.fRelease << " on " << c.fGrid;
        EXPECT_EQ(n, c.fNormalised) << c.fRelease;
    }
}

TEST(CircleRotation, RingAnglesTurnClockwiseOnScreen) {
    // A point above the centre in the ring's content frame moves to the right at 90°.
    engine::Quaternion frame = Circle::RotationForAngle(90) * Circle::RotationForAngle(0).Inverse();
    engine::Vector3 p = frame * engine::Vector3(0, 1, 0);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
}

// ---- one ring under the mouse, the stick and the step buttons ---------------------------------

class OneRing : public test::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        LoadBoard();
    }
};

TEST_F(OneRing, ATouchInsideTheDeadZoneChangesNothing) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    ASSERT_EQ(ring->CircleStatus, S::TOUCHING);
    EXPECT_EQ(m_kCircles->ActiveCircles(), std::vector<int>{0});
    MouseTo(Pixel(2.5f, 87));
    EXPECT_EQ(ring->CircleStatus, S::TOUCHING);
    MouseUp();
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    EXPECT_EQ(ring->CircleInputType, eCircleInputType::NONE);
    EXPECT_EQ(ring->CurrentAngle(), 0);
    EXPECT_FALSE(ring->HasCircleRotationChanged);
    EXPECT_EQ(m_sLog, "");
    EXPECT_TRUE(m_kCircles->ActiveCircles().empty());
}

TEST_F(OneRing, APressOffTheRingsGrabsNothing) {
    MouseDownAt(Pixel(0.3f, 90));  // Bodrin's hole
    MouseDownAt(Pixel(5.8f, 0));   // beyond the ring
    EXPECT_TRUE(m_kCircles->ActiveCircles().empty());
    EXPECT_EQ(Ring(1)->CircleStatus, S::ACTIVE);
}

TEST_F(OneRing, ADragFollowsTheFingerHoldsTheBattleAndSnapsOnRelease) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    MouseTo(Pixel(2.5f, 80));  // past the dead zone: the anchor moves here
    ASSERT_EQ(ring->CircleStatus, S::MOVING);
    EXPECT_EQ(m_kGm->CurrentPause(), P::Rotation);
    MouseTo(Pixel(2.5f, 10));  // about 70° clockwise on screen (the screen units squash angles)
    float shown = ring->LastAngle();
    EXPECT_GT(shown, 60);
    EXPECT_LT(shown, 85);
    // The ring's content follows: slot 0 (22.5° from up) turned by the shown angle.
    engine::Vector3 slot = ring->SlotsManager()->Slots()[0]->GetTransform()->Position();
    EXPECT_NEAR(ClockwiseFromUp(slot), 22.5f + shown, 0.05f);
    MouseUp();
    EXPECT_EQ(ring->CircleStatus, S::SNAPPING);
    EXPECT_EQ(m_kGm->CurrentPause(), P::Rotation);
    Frames(25);  // 0.33 s of real time
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    float expected = Circle::SnapTarget(shown, 45);
    EXPECT_EQ(ring->CurrentAngle(), expected);
    EXPECT_TRUE(ring->HasCircleRotationChanged);
    EXPECT_EQ(m_kGm->CurrentPause(), P::NONE);
    EXPECT_EQ(m_sLog, "pause:Rotation started:1 resume:Rotation finished:1 ");
    EXPECT_NEAR(ClockwiseFromUp(ring->SlotsManager()->Slots()[0]->GetTransform()->Position()), 22.5f + expected, 0.05f);
}

TEST_F(OneRing, ADragPastUpCounterClockwiseRestsAtZero) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    MouseTo(Pixel(2.5f, 100));
    MouseTo(Pixel(2.5f, 115));  // counter-clockwise past up: normalises past 350 and snaps to 360
    ASSERT_LT(ring->LastAngle(), 0);
    MouseUp();
    ASSERT_EQ(ring->ActualSnapAngle(), 360);
    Frames(25);
    EXPECT_EQ(ring->CurrentAngle(), 0);
    EXPECT_FALSE(ring->HasCircleRotationChanged);
}

TEST_F(OneRing, StickTurnsByTheWholeDeltaOnceOutOfTheDeadZone) {
    Circle* ring = Ring(1);
    m_kCircles->RotateCircle(1, {1, 0});
    EXPECT_EQ(ring->CircleStatus, S::TOUCHING);
    EXPECT_FALSE(ring->StartTouchingCircle());  // a stick holds it
    float a = -3 * engine::kDeg2Rad;
    m_kCircles->RotateCircle(1, {std::cos(a), std::sin(a)});
    Frame();
    EXPECT_EQ(ring->CircleStatus, S::TOUCHING);
    a = -60 * engine::kDeg2Rad;
    m_kCircles->RotateCircle(1, {std::cos(a), std::sin(a)});
    Frame();
    EXPECT_EQ(ring->CircleStatus, S::MOVING);
    Frame();
    EXPECT_NEAR(ring->LastAngle(), 60, 1e-3);
    m_kCircles->StopCircle(1);
    EXPECT_EQ(ring->CircleStatus, S::SNAPPING);
    Frames(25);
    EXPECT_EQ(ring->CurrentAngle(), 45);
    EXPECT_EQ(m_sLog, "pause:Rotation started:1 resume:Rotation finished:1 ");
}

TEST_F(OneRing, ARingHeldByTheMouseIgnoresTheStick) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    m_kCircles->RotateCircle(1, {1, 0});
    EXPECT_EQ(ring->CircleInputType, eCircleInputType::TOUCH);
    m_kCircles->StopCircle(1);
    EXPECT_EQ(ring->CircleStatus, S::TOUCHING);
}

TEST_F(OneRing, AStepTakesOneRealSecondAt45DegreesPerSecondAlsoInFastForward) {
    Circle* ring = Ring(1);
    m_kGm->FastTimeScale();
    Frame();
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::Clockwise);
    EXPECT_EQ(ring->CircleStatus, S::MOVING);
    EXPECT_EQ(ring->TargetStepAngle(), 45);
    Frames(59);
    EXPECT_EQ(ring->CircleStatus, S::MOVING);
    Frames(2);
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);  // on the grid: no snap tween
    EXPECT_EQ(ring->CurrentAngle(), 45);
    EXPECT_TRUE(ring->HasCircleRotationChanged);
    EXPECT_EQ(m_sLog, "pause:Rotation started:1 resume:Rotation finished:1 ");

    m_kCircles->RotateCircleOneStep(1, eRotationDirection::CounterClockwise);
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::CounterClockwise);  // busy: ignored
    Frames(70);
    EXPECT_EQ(ring->CurrentAngle(), 0);
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::CounterClockwise);
    Frames(70);
    EXPECT_EQ(ring->CurrentAngle(), 315);
}

TEST_F(OneRing, SlotAnchorsKeepTheirWorldRotationThroughAQuarterTurn) {
    Circle* ring = Ring(1);
    Slot* slot = ring->SlotsManager()->Slots()[0].Get();
    slot->Show();
    engine::Quaternion base = slot->Anchor()->Rotation();
    for (int i = 0; i < 2; ++i) {
        m_kCircles->RotateCircleOneStep(1, eRotationDirection::Clockwise);
        Frames(70);
    }
    ASSERT_EQ(ring->CurrentAngle(), 90);
    EXPECT_NEAR(ClockwiseFromUp(slot->GetTransform()->Position()), 112.5f, 0.05f);
    EXPECT_LT(engine::Quaternion::Angle(slot->Anchor()->Rotation(), base), 0.05f);
    EXPECT_GT(engine::Quaternion::Angle(slot->GetTransform()->Rotation(), base), 89.0f);
}

TEST_F(OneRing, DuringATacticalPauseATurnLeavesThePauseSlotAlone) {
    m_kGm->Pause(P::Tactic);
    m_sLog.clear();
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::Clockwise);
    EXPECT_EQ(m_kGm->CurrentPause(), P::Tactic);
    Frames(70);
    EXPECT_EQ(m_kGm->CurrentPause(), P::Tactic);
    EXPECT_EQ(m_sLog, "started:1 finished:1 ");
}

TEST_F(OneRing, TheMenuPauseSnapsADraggedRingAndHoldsInputUntilResumed) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    MouseTo(Pixel(2.5f, 80));
    MouseTo(Pixel(2.5f, 60));
    ASSERT_EQ(ring->CircleStatus, S::MOVING);
    float target = Circle::SnapTarget(ring->LastAngle(), 45);
    m_sLog.clear();
    m_kGm->Pause(P::Pause);
    // The ring starts its snap, then the let-go of the discarded touch rests it at once;
    // the snap still runs to its end and sets the angle, without a finished callback.
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    EXPECT_TRUE(m_kCircles->ActiveCircles().empty());
    EXPECT_FALSE(m_kCircles->IsCheckingInput());
    Frames(25);
    EXPECT_EQ(ring->CurrentAngle(), target);
    EXPECT_EQ(m_sLog, "pause:Pause ");
    EXPECT_EQ(m_kGm->CurrentPause(), P::Pause);
    MouseDownAt(Pixel(2.5f, 90));
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    MouseUp();
    m_kGm->Resume(P::Pause);
    EXPECT_TRUE(m_kCircles->IsCheckingInput());
    MouseDownAt(Pixel(2.5f, 90));
    EXPECT_EQ(ring->CircleStatus, S::TOUCHING);
}

TEST_F(OneRing, DiscardTouchLetsGoAndRefusesInputUntilRestored) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    ASSERT_EQ(ring->CircleStatus, S::TOUCHING);
    m_kCircles->DiscardTouch();
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    EXPECT_TRUE(m_kCircles->ActiveCircles().empty());
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::Clockwise);
    m_kCircles->RotateCircle(1, {1, 0});
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    m_kCircles->RestoreTouch();
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::Clockwise);
    EXPECT_EQ(ring->CircleStatus, S::MOVING);
    m_kCircles->RotateCircleOneStep(7, eRotationDirection::Clockwise);  // no such ring: ignored
}

TEST_F(OneRing, BeforeTheTurningTutorialNothingTurnsARing) {
    DataManager::ResetForTests();
    ASSERT_FALSE(DataManager::CanTurnBattleground());
    MouseDownAt(Pixel(2.5f, 90));
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::Clockwise);
    EXPECT_EQ(Ring(1)->CircleStatus, S::ACTIVE);
}

TEST_F(OneRing, SlotsStartHiddenAndOpenOnce) {
    SlotsManager* slots = Ring(1)->SlotsManager();
    for (const auto& s : slots->Slots()) EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
    slots->UnlockSlot(3);
    Slot* s = slots->Slots()[3].Get();
    EXPECT_TRUE(s->GetGameObject()->ActiveSelf());
    engine::LogCapture log;
    slots->UnlockSlot(8);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SlotsManager - UnlockSlot()"));
    EXPECT_EQ(s->Links().size(), 2u);
}

// ---- two rings ------------------------------------------------------------------------------

class TwoRings : public test::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        LoadBoard("Board_W1_L4", 2);
        m_kCircles->m_bUseMultiTouch = true;
    }
    static engine::TouchEvent Finger(int id, engine::TouchPhase phase, Vector2 px) { return {id, phase, px}; }
};

TEST_F(TwoRings, TwoFingersHoldTwoRingsAndOnlyTheLastToRestFinishes) {
    using engine::TouchPhase;
    ASSERT_EQ(m_kCircles->CircleCount(), 2);
    Frame(Finger(1, TouchPhase::Began, Pixel(2.5f, 90)), Finger(2, TouchPhase::Began, Pixel(4.5f, 270)));
    Frame();  // one ring is grabbed per frame
    EXPECT_EQ(Ring(1)->CircleStatus, S::TOUCHING);
    EXPECT_EQ(Ring(2)->CircleStatus, S::TOUCHING);
    EXPECT_EQ(m_kCircles->CircleTouchFingerIDs().size(), 2u);

    Frame(Finger(1, TouchPhase::Moved, Pixel(2.5f, 80)));
    ASSERT_EQ(Ring(1)->CircleStatus, S::MOVING);
    Frame(Finger(1, TouchPhase::Moved, Pixel(2.5f, 60)), Finger(2, TouchPhase::Moved, Pixel(4.5f, 280)));
    ASSERT_EQ(Ring(2)->CircleStatus, S::MOVING);
    EXPECT_EQ(m_sLog, "pause:Rotation started:1 pause:Rotation started:2 ");

    Frame(Finger(1, TouchPhase::Ended, Pixel(2.5f, 60)));
    Frame();  // the lift is seen once the finger is gone
    EXPECT_EQ(Ring(1)->CircleStatus, S::SNAPPING);
    EXPECT_EQ(Ring(2)->CircleStatus, S::MOVING);
    Frames(25);
    EXPECT_EQ(Ring(1)->CircleStatus, S::ACTIVE);
    EXPECT_EQ(m_kGm->CurrentPause(), P::Rotation);  // ring 2 still turns
    Frame(Finger(2, TouchPhase::Ended, Pixel(4.5f, 280)));
    Frames(30);
    EXPECT_EQ(Ring(2)->CircleStatus, S::ACTIVE);
    EXPECT_EQ(m_kGm->CurrentPause(), P::NONE);
    EXPECT_EQ(m_sLog, "pause:Rotation started:1 pause:Rotation started:2 resume:Rotation finished:2 ");
    EXPECT_TRUE(m_kCircles->ActiveCircles().empty());
}

TEST_F(TwoRings, WhileARingTurnsNoOtherRingCanBeGrabbed) {
    using engine::TouchPhase;
    Frame(Finger(1, TouchPhase::Began, Pixel(2.5f, 90)));
    Frame(Finger(1, TouchPhase::Moved, Pixel(2.5f, 80)));
    ASSERT_EQ(Ring(1)->CircleStatus, S::MOVING);
    Frame(Finger(2, TouchPhase::Began, Pixel(4.5f, 270)));
    Frames(3);
    EXPECT_EQ(Ring(2)->CircleStatus, S::ACTIVE);
    EXPECT_EQ(m_kCircles->ActiveCircles(), std::vector<int>{0});
}

TEST_F(TwoRings, PickingFavoursTheRingUnderThePointAndWorldQueriesFindIt) {
    EXPECT_EQ(m_kCircles->GetTouchedCircle(Pixel(2.0f, 45)), 0);
    EXPECT_EQ(m_kCircles->GetTouchedCircle(Pixel(5.0f, 200)), 1);
    EXPECT_EQ(m_kCircles->GetTouchedCircle(Pixel(7.0f, 0)), -1);
    EXPECT_EQ(m_kCircles->GetCircleByPosition({0, 2.0f, 0}), Ring(1));
    EXPECT_EQ(m_kCircles->GetCircleByPosition({-4.0f, 1.0f, 0}), Ring(2));
    EXPECT_EQ(m_kCircles->GetCircleByPosition({0, 0.2f, 0}), nullptr);
}

TEST_F(TwoRings, TurningTheInnerRingReroutesWhereTheOuterPathsLead) {
    Circle* outer = Ring(2);
    Circle* inner = Ring(1);
    // Where an enemy leaves the outer ring's first element.
    engine::Vector3 exit = outer->GetPathElement(0)->Path().back()->Position();
    PathElement* before = inner->CloserPathElement(exit);
    ASSERT_NE(before, nullptr);
    // Its exit lies 20° clockwise of up, beside the inner element at 0°; a step
    // counter-clockwise brings the element from 90° nearer.
    m_kCircles->RotateCircleOneStep(1, eRotationDirection::CounterClockwise);
    Frames(70);
    ASSERT_EQ(inner->CurrentAngle(), 315);
    EXPECT_EQ(before, inner->GetPathElement(0));
    PathElement* after = inner->CloserPathElement(exit);
    EXPECT_EQ(after, inner->GetPathElement(1));
    // The chosen element is the one whose start now lies nearest.
    for (const auto& e : inner->PathElements())
        EXPECT_LE(engine::Vector3::Distance(after->FirstWaypointPosition(), exit),
                  engine::Vector3::Distance(e->FirstWaypointPosition(), exit));
}

TEST_F(TwoRings, ControllerNavigationMovesTheHighlightToTheNearestOpenSlotInThatDirection) {
    Slot* outer0 = Ring(2)->SlotsManager()->Slots()[0].Get();   // 15° on ring 2
    Slot* outer1 = Ring(2)->SlotsManager()->Slots()[1].Get();   // 45°
    Slot* inner0 = Ring(1)->SlotsManager()->Slots()[0].Get();   // 22.5° on ring 1
    for (int id : {0, 1, 11}) Ring(2)->SlotsManager()->UnlockSlot(id);
    Ring(1)->SlotsManager()->UnlockSlot(0);
    std::vector<std::string> events;
    auto name = [](Slot* s) { return s->GetGameObject()->GetTransform()->Parent()->Parent()->GetGameObject()->Name() + "/" + s->GetGameObject()->Name(); };
    m_kCircles->OnSlotActivated.Subscribe([&](Slot* s) { events.push_back("on " + name(s)); });
    m_kCircles->OnSlotDeactivated.Subscribe([&](Slot* s) { events.push_back("off " + name(s)); });
    m_kCircles->OnSlotSelected.Subscribe([&](Slot* s) { events.push_back("select " + name(s)); });

    m_kCircles->ChangeSlot({1, 0}, 45);  // nothing highlighted yet
    EXPECT_TRUE(events.empty());
    m_kCircles->ActivateSlot();  // the ring registered last picks the first highlight
    EXPECT_EQ(m_kCircles->SelectedSlot(), outer0);
    EXPECT_TRUE(outer0->IsSelected());
    m_kCircles->ChangeSlot({0, -1}, 30);
    EXPECT_EQ(m_kCircles->SelectedSlot(), inner0);
    m_kCircles->ChangeSlot({1, 0}, 45);
    EXPECT_EQ(m_kCircles->SelectedSlot(), outer1);
    m_kCircles->ChangeSlot({0, -1}, 10);  // nothing within the tolerance
    EXPECT_EQ(m_kCircles->SelectedSlot(), outer1);
    m_kCircles->SelectSlot();
    EXPECT_EQ(m_kCircles->SelectedSlot(), nullptr);
    EXPECT_FALSE(outer1->IsSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"on Circle 2/Slot 0", "off Circle 2/Slot 0", "on Circle 1/Slot 0",
                                                "off Circle 1/Slot 0", "on Circle 2/Slot 1", "select Circle 2/Slot 1",
                                                "off Circle 2/Slot 1"}));
}

}  // namespace
}  // namespace duskmere
