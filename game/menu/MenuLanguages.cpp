/*
 * Changes volume, language and interface size for the menus. Volume and language go into the
 * profile and are saved at once; the interface size is just applied to the canvases, and storing
 * it is left to the caller.
 */
#include "game/menu/MenuLanguages.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileOptions.h"

namespace duskmere {
namespace {

// The order the language button cycles; the boot's first-run choice uses the same five.
constexpr std::array<LanguageCode, 5> kCycle = {LanguageCode::EN, LanguageCode::ES, LanguageCode::FR, LanguageCode::DE,
                                                LanguageCode::IT};

}  // namespace

int VolumeLevel() { return ProfileOptions::VolumeLevel(); }

void StepVolume() {
    const int v = VolumeLevel();
    // Wraps at the bottom: 7 becomes 6, 1 becomes 10.
    DataManager::Instance().SetVolume(v <= 1 ? 10 : v - 1);
    DataManager::Save();
}

void ApplyUiScale(engine::Engine& kEngine, int iPercent) {
    // 125 percent gives 0.8, a reference resolution a fifth smaller; zero or less counts as 100.
    const float k = 100.0f / static_cast<float>(iPercent > 0 ? iPercent : 100);
    for (engine::Canvas* c : kEngine.Scenes().FindAll<engine::Canvas>(true))
        if (c->IsRootCanvas()) c->SetReferenceResolution(engine::Canvas::kDefaultReferenceResolution * k);
}

void CycleLanguage() {
    DataManager& p = DataManager::Instance();
    auto it = std::find(kCycle.begin(), kCycle.end(), p.Language());
    // After the last entry (4 + 1) % 5 leads back to EN; a language outside the cycle also goes to
    // EN.
    const std::size_t i = it == kCycle.end() ? 0 : (static_cast<std::size_t>(it - kCycle.begin()) + 1) % kCycle.size();
    p.SetLanguage(kCycle[i]);
    if (calyx::LocalizationManager* t = calyx::LocalizationManager::Instance()) t->SetLanguage(kCycle[i]);
    DataManager::Save();
}

}  // namespace duskmere
