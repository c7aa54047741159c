#pragma once
// Wall-clock time in ticks: 100-nanosecond intervals since 0001-01-01 00:00:00 UTC.

#include <cstdint>

namespace engine {

class UtcClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    // Ticks of 1970-01-01 00:00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static std::int64_t NowTicks();
};

}  // namespace engine
