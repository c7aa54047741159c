#include "game/enemies/EnemyDataManager.h"

#include "engine/core/Log.h"
#include "framework/calyx/localization/LocalizationManager.h"

namespace duskmere {

const EnemyData& EnemyDataManager::GetEnemy(eEnemyType eEnemy) {
    static const EnemyData kNone;
    const auto& enemies = Enemies();
    auto i = static_cast<int>(eEnemy);
    if (i < 0 || i >= static_cast<int>(enemies.size())) {
        engine::Log::Error("EnemyDataManager - GetEnemy(). No record for enemy kind {}", i);
        return kNone;
    }
    return enemies[static_cast<std::size_t>(i)];
}

std::string EnemyDataManager::GetTemplateLocation(eEnemyType eEnemy) {
    return "Enemies/" + std::string(ToString(eEnemy));
}

// Without loaded tables these give the key itself.
std::string EnemyDataManager::GetLocalizationName(eEnemyType eEnemy) {
    return calyx::LocalizationManager::Localize(GetEnemy(eEnemy).LocalizationName(), kSheet);
}
std::string EnemyDataManager::GetLocalizationDescription(eEnemyType eEnemy) {
    return calyx::LocalizationManager::Localize(GetEnemy(eEnemy).LocalizationDescription(), kSheet);
}
std::string EnemyDataManager::GetLocalizationType(eEnemyType eEnemy) {
    return calyx::LocalizationManager::Localize(GetEnemy(eEnemy).LocalizationType(), kSheet);
}

const std::vector<EnemyData>& EnemyDataManager::Enemies() {
    static const std::vector<EnemyData> kEmpty;
    const ContentLibrary* library = Library();
    return library ? library->Enemies() : kEmpty;
}

}  // namespace duskmere
