#pragma once
// Runs an engine without devices: fixed clock, no input, a presenter that only counts.

#include <functional>

#include "engine/core/Engine.h"

namespace engine::headless {

class HeadlessPresenter : public IPresenter {
public:
    void Present(Engine&) override { ++m_frames; }
    int PresentedFrames() const { return m_frames; }

private:
    int m_frames = 0;
};

class HeadlessInput : public IInputSource {
public:
    void Pump(Engine&) override {}
};

// Installs the headless hooks (and a fixed clock unless one is set) for its lifetime.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, float step = 1.0f / 60.0f);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    void RunFrames(int frames);
    // Steps until done() holds (checked after each frame) or maxFrames ran; returns frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

    Engine& GetEngine() { return m_engine; }
    const HeadlessPresenter& Presenter() const { return m_presenter; }

private:
    Engine& m_engine;
    HeadlessPresenter m_presenter;
    HeadlessInput m_input;
    IPresenter* m_previousPresenter;
    IInputSource* m_previousInput;
};

// Convenience: a headless run of N frames.
inline void RunHeadless(Engine& engine, int frames) {
    HeadlessRunner runner(engine);
    runner.RunFrames(frames);
}

}  // namespace engine::headless
