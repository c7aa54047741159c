// Scripted, recorded and replayed input reach the input state the same way.

#include "engine/input/EventInputSource.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

// What the input state shows after each frame, as text.
std::string Snapshot(Engine& e) {
    const InputState& s = e.Services().Get<InputState>();
    std::string out = std::to_string(s.TouchCount());
    for (const Touch& t : s.Touches())
        out += " t" + std::to_string(t.fingerId) + ":" + std::string(ToString(t.phase)) + "@" +
               std::to_string(t.position.x) + "," + std::to_string(t.position.y);
    out += s.GetKeyDown(Key::Q) ? " Qdown" : "";
    out += s.GetKey(Key::Q) ? " Q" : "";
    return out;
}

TEST(EventInputSource, ARecordingReplaysTheSameFramesAndSurvivesItsText) {
    std::vector<std::string> live, replayed;
    std::string text;
    {
        Engine e;
        QueuedInput script;
        RecordingInput recorder(script);
        e.SetInputSource(&recorder);
        e.Step();  // frame 0: nothing
        script.Push(TouchEvent{3, TouchPhase::Began, {100, 200}});
        script.Push(KeyEvent{Key::Q, true});
        e.Step();
        live.push_back(Snapshot(e));
        script.Push(TouchEvent{3, TouchPhase::Moved, {140, 260.5f}});
        e.Step();
        live.push_back(Snapshot(e));
        e.Step();  // held, stationary
        live.push_back(Snapshot(e));
        script.Push(TouchEvent{3, TouchPhase::Ended, {140, 260.5f}});
        script.Push(KeyEvent{Key::Q, false});
        e.Step();
        live.push_back(Snapshot(e));
        e.SetInputSource(nullptr);
        EXPECT_EQ(recorder.Frame(), 5u);
        EXPECT_EQ(recorder.Recording().Entries().size(), 5u);
        EXPECT_EQ(recorder.Recording().Entries().front().frame, 1u);
        text = recorder.Recording().ToText();
    }
    std::string error;
    auto parsed = InputRecording::FromText(text, error);
    ASSERT_TRUE(parsed) << error;
    Engine e;
    // Frames before the replay starts do not shift it: frame 0 is the source's first pump.
    e.Run(7);
    ReplayInput replay(std::move(*parsed));
    e.SetInputSource(&replay);
    e.Step();
    for (int i = 0; i < 4; ++i) {
        e.Step();
        replayed.push_back(Snapshot(e));
    }
    EXPECT_TRUE(replay.Finished());
    e.SetInputSource(nullptr);
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(live[0], "1 t3:Began@100.000000,200.000000 Qdown Q");
}

TEST(EventInputSource, QueuedEventsArriveOnceAtTheNextPump) {
    Engine e;
    QueuedInput q;
    e.SetInputSource(&q);
    q.Push(KeyEvent{Key::Q, true});
    EXPECT_EQ(q.Pending(), 1u);
    e.Step();
    EXPECT_EQ(Snapshot(e), "0 Qdown Q");
    e.Step();
    EXPECT_EQ(Snapshot(e), "0 Q");
    EXPECT_EQ(q.Pending(), 0u);
    e.SetInputSource(nullptr);
}

}  // namespace
}  // namespace engine
