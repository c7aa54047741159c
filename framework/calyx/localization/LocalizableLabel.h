#pragma once
// Fills the text label on its object with a key's text in the current language, and again
// whenever the language changes while it is enabled (a label switched off meanwhile catches
// up when it is enabled again). Sheet NONE or an empty key keeps the text it was built with.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace calyx {

class LocalizationManager;

// UI is the menus' own sheet, which labels need beside the shared ones.
enum class SheetType : std::int32_t { NONE = -1, ADV_TUTORIAL = 0, TOWERS = 1, ENEMIES = 2, POWER_UP = 3, SOCIAL = 4, UI = 5, COUNT = 6 };

class LocalizableLabel : public engine::Component {
public:
    void UpdateLabel();

    std::string m_sLocalizationTag;
    SheetType m_eSheet = SheetType::NONE;
    engine::Ref<engine::Text> m_oThisLabel;
    std::array<std::string, static_cast<std::size_t>(SheetType::COUNT)> m_ksSheets;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LocalizationManager* m_kTables = nullptr;  // the tables subscribed to, checked against Instance()
    engine::Event<>::Token m_iToken = 0;
};

}  // namespace calyx
