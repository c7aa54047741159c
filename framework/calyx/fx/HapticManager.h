#pragma once
// Plays haptic feedback through the platform back end chosen when the first manager is
// created, as far as the profile's Haptic option allows.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "framework/calyx/fx/Haptic.h"

namespace calyx {

class HapticManager : public engine::Component {
public:
    using BackendFactory = std::function<std::unique_ptr<IHaptic>()>;

    ~HapticManager() override;

    static HapticManager* Instance() { return ms_kInstance; }

    // Plays the kind if the back end is available and the option is on.
    static void Haptic(eHaptic eKind);
    // The back end's plain vibration if the option is on.
    static void Vibrate();
    static bool IsAvailable();
    // The profile's Haptic option; setting it does not save (the caller does).
    static bool IsHapticActive();
    static void SetHapticActive(bool bOn);

    // What the next manager creates as its back end (empty: HapticEmpty). The desktop
    // game installs its controller rumble here.
    static void SetBackendFactory(BackendFactory fnFactory);
    // Replaces this manager's back end and Inits it.
    void SetPlatformHaptic(std::unique_ptr<IHaptic> kBackend);
    IHaptic* PlatformHaptic() const { return m_kPlatformHaptic.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    static inline HapticManager* ms_kInstance = nullptr;
    static inline BackendFactory ms_fnFactory;
    std::unique_ptr<IHaptic> m_kPlatformHaptic;
};

}  // namespace calyx
