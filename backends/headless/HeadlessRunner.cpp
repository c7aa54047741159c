#include "backends/headless/HeadlessRunner.h"

namespace engine::headless {

HeadlessRunner::HeadlessRunner(Engine& engine, float step)
    : m_engine(engine), m_previousPresenter(engine.Presenter()), m_previousInput(engine.InputSource()) {
    if (!dynamic_cast<FixedClock*>(&engine.Clock())) engine.SetClock(std::make_unique<FixedClock>(step));
    engine.SetPresenter(&m_presenter);
    engine.SetInputSource(&m_input);
}

HeadlessRunner::~HeadlessRunner() {
    if (m_engine.Presenter() == &m_presenter) m_engine.SetPresenter(m_previousPresenter);
    if (m_engine.InputSource() == &m_input) m_engine.SetInputSource(m_previousInput);
}

void HeadlessRunner::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_engine.Step();
}

int HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames) {
        m_engine.Step();
        ++frames;
        if (done && done()) break;
    }
    return frames;
}

}  // namespace engine::headless
