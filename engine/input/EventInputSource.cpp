#include "engine/input/EventInputSource.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {

void EventInputSource::Pump(Engine& engine) {
    InputState& state = engine.Services().Get<InputState>();
    state.BeginFrame();
    m_frameEvents.clear();
    Poll(engine, m_frameEvents);
    for (const InputEvent& e : m_frameEvents) state.Apply(e);
}

void QueuedInput::Poll(Engine&, std::vector<InputEvent>& events) {
    events.insert(events.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
}

void ReplayInput::Poll(Engine&, std::vector<InputEvent>& events) {
    for (const InputRecording::Entry& e : m_recording.EventsOfFrame(m_frame)) events.push_back(e.event);
    ++m_frame;
}

void RecordingInput::Poll(Engine& engine, std::vector<InputEvent>& events) {
    const std::size_t first = events.size();
    m_inner.Poll(engine, events);
    if (m_recordDeltas) m_recording.SetDelta(m_frame, engine.Time().UnscaledDeltaTime());
    for (std::size_t i = first; i < events.size(); ++i) m_recording.Add(m_frame, events[i]);
    ++m_frame;
}

}  // namespace engine
