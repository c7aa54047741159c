#include "game/boot/DuskmereBoot.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/platform/SystemLocale.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"

namespace duskmere {

std::optional<LanguageCode> GameLanguageFor(std::string_view sSystemCode) {
    auto code = calyx::LanguageCodeFromName(sSystemCode);
    if (!code) return std::nullopt;
    if (std::find(kGameLanguages.begin(), kGameLanguages.end(), *code) == kGameLanguages.end()) return std::nullopt;
    return code;
}

void ApplyProfileLanguage(bool bFirstRun) {
    DataManager& kProfile = DataManager::Instance();
    LanguageCode eLanguage = kProfile.Language();
    const bool bKnown = std::find(kGameLanguages.begin(), kGameLanguages.end(), eLanguage) != kGameLanguages.end();
    if (bFirstRun || !bKnown) {
        // A language the game lacks (an old save, "none") is chosen again the same way.
        eLanguage = GameLanguageFor(engine::SystemLanguage()).value_or(LanguageCode::EN);
        kProfile.SetLanguage(eLanguage);
    }
    if (calyx::LocalizationManager* kTables = calyx::LocalizationManager::Instance()) kTables->SetLanguage(eLanguage);
}

void DuskmereBoot::LoadProfile() {
    calyx::SaveLoad::Load();
    m_bFirstRun = !calyx::SaveLoad::HasKey(DataManager::ms_sLastSave) ||
                  !calyx::SaveLoad::HasKey(DataManager::ms_sLanguage);
    DataManager::Load();
}

void DuskmereBoot::OnCreate() {
    calyx::Boot::OnCreate();
    ApplyProfileLanguage(m_bFirstRun);
}

}  // namespace duskmere
