#include "engine/platform/UtcClock.h"

#include <chrono>

namespace engine {

std::int64_t UtcClock::NowTicks() {
    using namespace std::chrono;
    const auto since = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
        system_clock::now().time_since_epoch());
    return kUnixEpochTicks + since.count();
}

}  // namespace engine
