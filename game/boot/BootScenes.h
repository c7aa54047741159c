#pragma once
// The scenes around the match: "Boot" (splash, start-up checks, the persistent loader with
// the loading screen), the intermediate "Loading" and the one-time "OneTimeLoading".

#include <string>

namespace engine {
class Engine;
}

namespace duskmere {

struct BootSceneSettings {
    // Where the remote settings come from; empty: no download at all.
    std::string sSettingsUrl;
    // The developer's panel (debug builds, --debug-panel).
    bool bDebugPanel = false;
};

void RegisterBootScenes(engine::Engine& kEngine, BootSceneSettings kSettings);

}  // namespace duskmere
