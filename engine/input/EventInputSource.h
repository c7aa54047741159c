#pragma once
// Input sources that hand the frame's events over as a list, so they can be recorded,
// replayed and scripted the same way:
//   EventInputSource  base: Pump starts the input-state frame and applies Poll's events
//   QueuedInput       events pushed by code (tests, bots), delivered at the next pump
//   ReplayInput       the events of a recording, frame by frame
//   RecordingInput    wraps another event source and records what it delivers
// Recording frames count pumps from the source's first one (frame 0), so a recording does
// not depend on how many frames ran before it started.

#include <cstdint>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameHooks.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"

namespace engine {

class EventInputSource : public IInputSource {
public:
    // BeginFrame on the engine's input state, then Apply of each polled event in order.
    void Pump(Engine& engine) final;

protected:
    // Appends this frame's events.
    virtual void Poll(Engine& engine, std::vector<InputEvent>& events) = 0;

private:
    friend class RecordingInput;
    std::vector<InputEvent> m_frameEvents;
};

class QueuedInput : public EventInputSource {
public:
    void Push(const InputEvent& event) { m_queue.push_back(event); }
    std::size_t Pending() const { return m_queue.size(); }

protected:
    void Poll(Engine& engine, std::vector<InputEvent>& events) override;

private:
    std::vector<InputEvent> m_queue;
};

class ReplayInput : public EventInputSource {
public:
    explicit ReplayInput(InputRecording recording) : m_recording(std::move(recording)) {}
    // Pumps done so far; the next pump delivers the events of this frame.
    std::uint64_t Frame() const { return m_frame; }
    // Every recorded frame has been delivered.
    bool Finished() const { return m_recording.Empty() || m_frame > m_recording.LastFrame(); }
    const InputRecording& Recording() const { return m_recording; }

protected:
    void Poll(Engine& engine, std::vector<InputEvent>& events) override;

private:
    InputRecording m_recording;
    std::uint64_t m_frame = 0;
};

class RecordingInput : public EventInputSource {
public:
    // inner is not owned and must outlive this source.
    explicit RecordingInput(EventInputSource& inner) : m_inner(inner) {}
    const InputRecording& Recording() const { return m_recording; }
    // Pumps done so far.
    std::uint64_t Frame() const { return m_frame; }
    // Keeps each frame's unscaled time step too (on the real clock, so a replay on the
    // recorded steps reproduces the run).
    void SetRecordDeltas(bool on) { m_recordDeltas = on; }

protected:
    void Poll(Engine& engine, std::vector<InputEvent>& events) override;

private:
    EventInputSource& m_inner;
    InputRecording m_recording;
    std::uint64_t m_frame = 0;
    bool m_recordDeltas = false;
};

// The steps of a replayed recording, frame by frame as its source pumps them; frames
// without a recorded step take the fallback.
class ReplayClock : public IClock {
public:
    // replay is not owned and must outlive the clock.
    ReplayClock(const ReplayInput& replay, float fallback = 1.0f / 60.0f) : m_replay(replay), m_fallback(fallback) {}
    float NextDelta() override {
        float d = m_replay.Recording().DeltaOfFrame(m_replay.Frame());
        return d > 0 ? d : m_fallback;
    }

private:
    const ReplayInput& m_replay;
    float m_fallback;
};

}  // namespace engine
