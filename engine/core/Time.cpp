#include "engine/core/Time.h"

#include "engine/core/Log.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::Error("Time - SetTimeScale(). Time scale must not be negative, got {}", scale);
        return;
    }
    m_timeScale = scale;
}

void Time::BeginFrame(float unscaledDelta) {
    if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;
    m_unscaledDelta = unscaledDelta;
    m_delta = unscaledDelta * m_timeScale;
    m_unscaledTotal += unscaledDelta;
    m_scaledTotal += m_delta;
    ++m_frameCount;
}

}  // namespace engine
