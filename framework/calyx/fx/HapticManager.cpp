#include "framework/calyx/fx/HapticManager.h"

#include "engine/core/Engine.h"
#include "framework/calyx/audio/PlayerOptions.h"

namespace calyx {

HapticManager::~HapticManager() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void HapticManager::SetBackendFactory(BackendFactory fnFactory) { ms_fnFactory = std::move(fnFactory); }

void HapticManager::OnCreate() {
    if (ms_kInstance && ms_kInstance != this) {
        GetEngine().Destroy(this);
        return;
    }
    ms_kInstance = this;
    std::unique_ptr<IHaptic> kBackend = ms_fnFactory ? ms_fnFactory() : nullptr;
    SetPlatformHaptic(kBackend ? std::move(kBackend) : std::make_unique<HapticEmpty>());
}

void HapticManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void HapticManager::OnFrame() {
    if (m_kPlatformHaptic) m_kPlatformHaptic->Update(GetEngine().Time().UnscaledDeltaTime());
}

void HapticManager::SetPlatformHaptic(std::unique_ptr<IHaptic> kBackend) {
    m_kPlatformHaptic = kBackend ? std::move(kBackend) : std::make_unique<HapticEmpty>();
    m_kPlatformHaptic->Init(*this);
}

void HapticManager::Haptic(eHaptic eKind) {
    if (!ms_kInstance || !IsHapticActive()) return;
    IHaptic& k = *ms_kInstance->m_kPlatformHaptic;
    if (k.IsAvailable()) k.Haptic(eKind);
}

void HapticManager::Vibrate() {
    if (!ms_kInstance || !IsHapticActive()) return;
    ms_kInstance->m_kPlatformHaptic->Vibrate();
}

bool HapticManager::IsAvailable() { return ms_kInstance && ms_kInstance->m_kPlatformHaptic->IsAvailable(); }

bool HapticManager::IsHapticActive() { return PlayerOptions::Get().Haptic(); }

void HapticManager::SetHapticActive(bool bOn) { PlayerOptions::Get().SetHaptic(bOn); }

}  // namespace calyx
