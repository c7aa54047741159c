#include "game/towers/PowerUpDataManager.h"

#include "engine/core/Log.h"
#include "framework/calyx/localization/LocalizationManager.h"

namespace duskmere {

const PowerUpData& PowerUpDataManager::GetPowerUp(ePowerUpType ePowerUp) {
    static const PowerUpData kNone;
    const auto& powerUps = PowerUps();
    auto i = static_cast<int>(ePowerUp);
    if (i < 0 || i >= static_cast<int>(powerUps.size())) {
        engine::Log::Error("PowerUpDataManager - GetPowerUp(). No record for power-up kind {}", i);
        return kNone;
    }
    return powerUps[static_cast<std::size_t>(i)];
}

// Without loaded tables these give the key itself.
std::string PowerUpDataManager::GetLocalizationName(ePowerUpType ePowerUp) {
    return calyx::LocalizationManager::Localize(GetPowerUp(ePowerUp).LocalizationName(), kSheet);
}
std::string PowerUpDataManager::GetLocalizationDescription(ePowerUpType ePowerUp) {
    return calyx::LocalizationManager::Localize(GetPowerUp(ePowerUp).LocalizationDescription(), kSheet);
}

const std::vector<PowerUpData>& PowerUpDataManager::PowerUps() {
    static const std::vector<PowerUpData> kEmpty;
    const ContentLibrary* library = Library();
    return library ? library->PowerUps() : kEmpty;
}

}  // namespace duskmere
