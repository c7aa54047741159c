#include "framework/calyx/audio/PlayerOptions.h"

namespace calyx {
namespace {

std::unique_ptr<IPlayerOptions>& Installed() {
    static std::unique_ptr<IPlayerOptions> kOptions = std::make_unique<MemoryPlayerOptions>();
    return kOptions;
}

}  // namespace

IPlayerOptions& PlayerOptions::Get() { return *Installed(); }

void PlayerOptions::Install(std::unique_ptr<IPlayerOptions> kOptions) {
    Installed() = kOptions ? std::move(kOptions) : std::make_unique<MemoryPlayerOptions>();
}

void PlayerOptions::ResetForTests() { Installed() = std::make_unique<MemoryPlayerOptions>(); }

}  // namespace calyx
