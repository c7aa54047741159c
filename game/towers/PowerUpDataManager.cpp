#include "game/towers/PowerUpDataManager.h"

#include "engine/core/Log.h"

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

// The localization tables are not loaded yet: these give the key itself for now.
std::string PowerUpDataManager::GetLocalizationName(ePowerUpType ePowerUp) {
    return GetPowerUp(ePowerUp).LocalizationName();
}
std::string PowerUpDataManager::GetLocalizationDescription(ePowerUpType ePowerUp) {
    return GetPowerUp(ePowerUp).LocalizationDescription();
}

const std::vector<PowerUpData>& PowerUpDataManager::PowerUps() {
    static const std::vector<PowerUpData> kEmpty;
    const ContentLibrary* library = Library();
    return library ? library->PowerUps() : kEmpty;
}

}  // namespace duskmere
