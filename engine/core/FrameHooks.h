#pragma once
// What back ends and later systems plug into the frame.

namespace engine {

class Engine;
class Time;

// Pumps device (or replayed) input into the input state; frame step 1.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Pump(Engine& engine) = 0;
};

// Renders the world, then the UI, and presents; frame step 7.
class IPresenter {
public:
    virtual ~IPresenter() = default;
    virtual void Present(Engine& engine) = 0;
};

// Where a ticker runs in the frame: before any OnFrame (systems components read in
// OnFrame, like mapped input), or between the routines and OnLateFrame (tweens, clip
// animations, the UI event system).
enum class TickStage : unsigned char { BeforeFrame, AfterRoutines };

// A per-frame engine system. Read Time for scaled and unscaled deltas.
class ITicker {
public:
    virtual ~ITicker() = default;
    virtual void Tick(const Time& time) = 0;
};

}  // namespace engine
