#include "game/towers/TowerDataManager.h"

#include "engine/core/Log.h"
#include "framework/calyx/localization/LocalizationManager.h"

namespace duskmere {

const TowerData& TowerDataManager::GetTower(eTowerType eTower) {
    static const TowerData kNone;
    const auto& towers = Towers();
    auto i = static_cast<int>(eTower);
    if (i < 0 || i >= static_cast<int>(towers.size())) {
        engine::Log::Error("TowerDataManager - GetTower(). No record for tower kind {}", i);
        return kNone;
    }
    return towers[static_cast<std::size_t>(i)];
}

std::string TowerDataManager::GetTemplateLocation(eTowerType eTower) {
    std::string name(ToString(eTower));
    return "Towers/" + name + "/" + name;
}

// Without loaded tables these give the key itself.
std::string TowerDataManager::GetLocalizationName(eTowerType eTower) {
    return calyx::LocalizationManager::Localize(GetTower(eTower).LocalizationName(), kSheet);
}
std::string TowerDataManager::GetLocalizationDescription(eTowerType eTower) {
    return calyx::LocalizationManager::Localize(GetTower(eTower).LocalizationDescription(), kSheet);
}
std::string TowerDataManager::GetLocalizationLongDescription(eTowerType eTower) {
    return calyx::LocalizationManager::Localize(GetTower(eTower).LocalizationLongDescription(), kSheet);
}

const std::vector<TowerData>& TowerDataManager::Towers() {
    static const std::vector<TowerData> kEmpty;
    const ContentLibrary* library = Library();
    return library ? library->Towers() : kEmpty;
}

}  // namespace duskmere
