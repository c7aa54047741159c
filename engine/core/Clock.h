#pragma once
// Where frame deltas come from. Only RealClock reads the wall clock.

#include <chrono>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Unscaled seconds of the frame that is starting.
    virtual float NextDelta() = 0;
};

// The same step every frame: tests, the simulator, replays.
class FixedClock : public IClock {
public:
    explicit FixedClock(float step = 1.0f / 60.0f) : m_step(step) {}
    float NextDelta() override { return m_step; }
    float Step() const { return m_step; }
    void SetStep(float step) { m_step = step; }

private:
    float m_step;
};

// Steady wall clock for the window. Deltas are clamped (a stall never jumps the game far)
// and, with a minimum frame time, the clock sleeps to cap the frame rate.
class RealClock : public IClock {
public:
    explicit RealClock(float maxDelta = 0.1f, float minFrameSeconds = 0.0f);
    float NextDelta() override;

private:
    using SteadyClock = std::chrono::steady_clock;
    float m_maxDelta;
    float m_minFrame;
    SteadyClock::time_point m_last;
};

}  // namespace engine
