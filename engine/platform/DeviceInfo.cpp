#include "engine/platform/DeviceInfo.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace engine {
namespace {

std::optional<DeviceFacts>& Override() {
    static std::optional<DeviceFacts> facts;
    return facts;
}

// The highest "cpu MHz" line of /proc/cpuinfo (cores may run at different speeds).
std::int32_t ReadCpuMHz() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    double best = 0;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        try {
            best = std::max(best, std::stod(line.substr(colon + 1)));
        } catch (...) {
        }
    }
    return static_cast<std::int32_t>(best);
}

}  // namespace

std::int32_t DeviceInfo::ProcessorFrequencyMHz() {
    if (Override()) return Override()->processorMHz;
    return ReadCpuMHz();
}

std::int32_t DeviceInfo::SystemMemoryMB() {
    if (Override()) return Override()->memoryMB;
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<std::int32_t>(static_cast<long long>(pages) * size / (1024 * 1024));
}

bool DeviceInfo::InternetReachable() { return Override() ? Override()->internetReachable : false; }

void DeviceInfo::SetOverride(std::optional<DeviceFacts> facts) { Override() = facts; }

}  // namespace engine
