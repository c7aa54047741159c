#pragma once
// The game's boot: the framework's boot over the player profile, then the texts set to the
// profile's language. A first run (no save yet, or no language chosen) follows the system's
// language when the game has it, English otherwise.

#include <array>
#include <optional>
#include <string_view>

#include "framework/calyx/boot/Boot.h"
#include "game/profile/LanguageCode.h"

namespace duskmere {

// The languages every text of the game exists in, in the order the language button cycles.
inline constexpr std::array<LanguageCode, 5> kGameLanguages = {LanguageCode::EN, LanguageCode::ES, LanguageCode::FR,
                                                                LanguageCode::DE, LanguageCode::IT};

// The game language for a system language code ("DE"), or none when the game lacks it.
std::optional<LanguageCode> GameLanguageFor(std::string_view sSystemCode);

class DuskmereBoot : public calyx::Boot {
public:
    bool FirstRun() const { return m_bFirstRun; }

protected:
    void OnCreate() override;
    void LoadProfile() override;

private:
    bool m_bFirstRun = false;
};

// Sets the texts to the profile's language, choosing one first on a first run. Also used
// by runs that skip the boot scene.
void ApplyProfileLanguage(bool bFirstRun);

}  // namespace duskmere
