#pragma once
// What the machine reports about itself: processor frequency, memory, internet reachability.
// Reads the operating system once per query; a value that can't be read is 0. Tests and
// the headless runner install fixed answers with SetOverride.

#include <cstdint>
#include <optional>

namespace engine {

struct DeviceFacts {
    std::int32_t processorMHz = 0;  // 0: unknown
    std::int32_t memoryMB = 0;
    bool internetReachable = false;
};

class DeviceInfo {
public:
    static std::int32_t ProcessorFrequencyMHz();
    static std::int32_t SystemMemoryMB();
    // The desktop build never probes the network: it reports what an override says, else false.
    static bool InternetReachable();

    static void SetOverride(std::optional<DeviceFacts> facts);
};

}  // namespace engine
