#include "engine/core/Clock.h"

#include <algorithm>
#include <thread>

namespace engine {

RealClock::RealClock(float maxDelta, float minFrameSeconds)
    : m_maxDelta(maxDelta), m_minFrame(minFrameSeconds), m_last(SteadyClock::now()) {}

float RealClock::NextDelta() {
    auto now = SteadyClock::now();
    if (m_minFrame > 0) {
        auto earliest = m_last + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(m_minFrame));
        if (now < earliest) {
            std::this_thread::sleep_until(earliest);
            now = SteadyClock::now();
        }
    }
    float elapsed = std::chrono::duration<float>(now - m_last).count();
    m_last = now;
    return std::clamp(elapsed, 0.0f, m_maxDelta);
}

}  // namespace engine
