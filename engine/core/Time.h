#pragma once
// Frame time of one engine: scaled and unscaled delta, time scale and totals.
// Advanced only by the engine from its clock, once per frame.

namespace engine {

class Time {
public:
    // Scaled delta of the current frame (unscaled * time scale).
    float DeltaTime() const { return m_delta; }
    float UnscaledDeltaTime() const { return m_unscaledDelta; }
    float TimeScale() const { return m_timeScale; }
    // Takes effect from the next frame's delta. Negative scales are refused.
    void SetTimeScale(float scale);

    // Scaled time since the engine started, including the current frame.
    float TimeSinceStart() const { return static_cast<float>(m_scaledTotal); }
    double TimeSinceStartPrecise() const { return m_scaledTotal; }
    // Unscaled time since start, as the engine's clock reports it (simulated on the fixed clock).
    double RealTimeSinceStartup() const { return m_unscaledTotal; }
    // Frames begun so far; 1 during the first Step.
    int FrameCount() const { return m_frameCount; }

    // Called by the engine at the start of each frame.
    void BeginFrame(float unscaledDelta);

private:
    float m_delta = 0;
    float m_unscaledDelta = 0;
    float m_timeScale = 1;
    double m_scaledTotal = 0;
    double m_unscaledTotal = 0;
    int m_frameCount = 0;
};

}  // namespace engine
