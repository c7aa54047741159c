#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputState.h"

using namespace engine;

namespace {

TEST(InputState, KeysAndButtonsReportDownHeldUpPerFrame) {
    InputState in;
    in.BeginFrame();
    in.Apply(KeyEvent{Key::Space, true});
    in.Apply(MouseButtonEvent{MouseButton::Left, true});
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetMouseButtonDown(MouseButton::Left));

    in.BeginFrame();  // held, no longer "down this frame"
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.Apply(KeyEvent{Key::Space, true});  // key repeat is not a new press
    EXPECT_FALSE(in.GetKeyDown(Key::Space));

    in.Apply(KeyEvent{Key::Space, false});
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));

    // A tap within one frame still reads as down and up in that frame.
    in.BeginFrame();
    in.Apply(KeyEvent{Key::Enter, true});
    in.Apply(KeyEvent{Key::Enter, false});
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));
    EXPECT_TRUE(in.GetKeyUp(Key::Enter));
    EXPECT_FALSE(in.GetKey(Key::Enter));
}

TEST(InputState, TouchPhasesFollowTheFrames) {
    InputState in;
    in.BeginFrame();
    in.Apply(TouchEvent{3, TouchPhase::Began, {10, 10}});
    in.Apply(TouchEvent{3, TouchPhase::Moved, {12, 10}});  // moved in its first frame: still Began
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);

    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.Apply(TouchEvent{3, TouchPhase::Moved, {20, 15}});
    in.Apply(TouchEvent{7, TouchPhase::Began, {100, 100}});
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.FindTouch(3)->deltaPosition, (Vector2{8, 5}));

    in.BeginFrame();
    in.Apply(TouchEvent{3, TouchPhase::Ended, {20, 15}});
    EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Ended);
    in.BeginFrame();  // an ended touch is gone the next frame
    EXPECT_EQ(in.FindTouch(3), nullptr);
    EXPECT_EQ(in.TouchCount(), 1);

    in.Apply(TouchEvent{42, TouchPhase::Ended, {0, 0}});  // never began: ignored
    EXPECT_EQ(in.TouchCount(), 1);
}

TEST(InputState, GamepadsNeedAConnectionAndResetOnDisconnect) {
    InputState in;
    in.BeginFrame();
    in.Apply(GamepadButtonEvent{0, GamepadButton::A, true});
    EXPECT_FALSE(in.GetGamepadButton(0, GamepadButton::A));

    in.Apply(GamepadConnectionEvent{0, true});
    EXPECT_TRUE(in.GamepadsChangedThisFrame());
    in.Apply(GamepadButtonEvent{0, GamepadButton::A, true});
    in.Apply(GamepadAxisEvent{0, GamepadAxis::LeftX, 3.0f});
    in.Apply(GamepadAxisEvent{0, GamepadAxis::TriggerLeft, -0.5f});
    EXPECT_TRUE(in.GetGamepadButtonDown(0, GamepadButton::A));
    EXPECT_FLOAT_EQ(in.GetGamepadAxis(0, GamepadAxis::LeftX), 1.0f);
    EXPECT_FLOAT_EQ(in.GetGamepadAxis(0, GamepadAxis::TriggerLeft), 0.0f);

    in.BeginFrame();
    EXPECT_FALSE(in.GamepadsChangedThisFrame());
    in.Apply(GamepadConnectionEvent{0, false});
    EXPECT_FALSE(in.GetGamepadButton(0, GamepadButton::A));
    EXPECT_EQ(in.GetGamepadAxis(0, GamepadAxis::LeftX), 0.0f);
    EXPECT_EQ(in.ConnectedGamepadCount(), 0);
    EXPECT_FALSE(in.GetGamepadButton(99, GamepadButton::A));
}

TEST(InputRecording, RoundTripsEveryEventKindExactly) {
    InputRecording rec;
    rec.Add(0, GamepadConnectionEvent{1, true});
    rec.Add(3, TouchEvent{2, TouchPhase::Moved, {0.1f, 1e-7f}});
    rec.Add(3, MouseMoveEvent{{1920.5f, -3.25f}});
    rec.Add(4, MouseButtonEvent{MouseButton::Right, false});
    rec.Add(4, MouseWheelEvent{-1.5f});
    rec.Add(9, KeyEvent{Key::F11, true});
    rec.Add(9, GamepadButtonEvent{1, GamepadButton::DPadLeft, true});
    rec.Add(12, GamepadAxisEvent{1, GamepadAxis::RightY, 0.33333334f});

    std::string error;
    auto back = InputRecording::FromText(rec.ToText(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Entries().size(), rec.Entries().size());
    for (std::size_t i = 0; i < rec.Entries().size(); ++i) {
        EXPECT_EQ(back->Entries()[i].frame, rec.Entries()[i].frame);
        EXPECT_EQ(back->Entries()[i].event, rec.Entries()[i].event) << i;
    }
    EXPECT_EQ(back->EventsOfFrame(3).size(), 2u);
    EXPECT_EQ(back->EventsOfFrame(5).size(), 0u);
    EXPECT_EQ(back->LastFrame(), 12u);
}

TEST(InputRecording, KeepsTimeStepsAndReadsTheFirstVersion) {
    InputRecording rec;
    rec.SetDelta(0, 0.016f);
    rec.Add(0, KeyEvent{Key::Space, true});
    rec.SetDelta(1, 0.0333333f);
    rec.SetDelta(7, 0.1f);  // a frame with no event keeps its step
    std::string error;
    auto back = InputRecording::FromText(rec.ToText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->DeltaOfFrame(0), 0.016f);
    EXPECT_EQ(back->DeltaOfFrame(1), 0.0333333f);
    EXPECT_LT(back->DeltaOfFrame(2), 0.0f);
    EXPECT_EQ(back->DeltaOfFrame(7), 0.1f);
    EXPECT_EQ(back->LastFrame(), 7u);

    auto old = InputRecording::FromText("duskmere-input 1\n2 key Space down\n", error);
    ASSERT_TRUE(old) << error;
    EXPECT_FALSE(old->HasDeltas());
    EXPECT_EQ(old->EventsOfFrame(2).size(), 1u);
}

TEST(InputRecording, ReplayClockFollowsTheRecordedSteps) {
    InputRecording rec;
    rec.SetDelta(1, 0.05f);
    rec.Add(2, KeyEvent{Key::Space, true});
    ReplayInput replay(rec);
    ReplayClock clock(replay, 0.01f);
    Engine engine(std::make_unique<FixedClock>());
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        seen.push_back(clock.NextDelta());
        replay.Pump(engine);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.01f, 0.05f, 0.01f}));
    EXPECT_TRUE(replay.Finished());
}

TEST(InputRecording, RejectsBadFilesWithTheLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty file"},
        {"hello 1\n", "line 1: not an input recording"},
        {"duskmere-input 7\n", "unsupported recording version 7"},
        {"duskmere-input 1\n5 key Space down\n2 key Space up\n", "line 3: frame 2 comes after frame 5"},
        {"duskmere-input 1\nx key Space down\n", "line 2: expected"},
        {"duskmere-input 1\n1 key Banana down\n", "line 2: bad key event"},
        {"duskmere-input 1\n1 mouse nan 3\n", "bad mouse position"},
        {"duskmere-input 1\n1 touch 0 Began 1\n", "unknown or malformed event 'touch'"},
        {"duskmere-input 1\n1 teleport 0\n", "unknown or malformed event 'teleport'"},
        {"duskmere-input 1\n1 dt 0.016\n", "line 2: bad time step"},
        {"duskmere-input 2\n1 dt 0\n", "line 2: bad time step"},
        {"duskmere-input 2\n1 dt 5\n", "line 2: bad time step"},
        {"duskmere-input 2\n1 dt\n", "line 2: bad time step"},
        {"duskmere-input 2\n4 dt 0.02\n3 key Space up\n", "line 3: frame 3 comes after frame 4"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputRecording::FromText(text, error));
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
