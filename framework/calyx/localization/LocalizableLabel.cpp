#include "framework/calyx/localization/LocalizableLabel.h"

#include "engine/core/Log.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "framework/calyx/ui/CommonStrings.h"

namespace calyx {

void LocalizableLabel::OnCreate() {
    if (!m_oThisLabel.Get()) m_oThisLabel = GetComponent<engine::Text>();
    if (!m_oThisLabel.Get()) engine::Log::Warning("No Text attached to this gameobject found");
    m_ksSheets = {std::string(CommonStrings::Localization_Tutorial_Sheet), std::string(CommonStrings::Localization_Towers_Sheet),
                  std::string(CommonStrings::Localization_Enemies_Sheet),  std::string(CommonStrings::Localization_PowerUps_Sheet),
                  std::string(CommonStrings::Localization_Social_Sheet),   "UI"};
}

void LocalizableLabel::OnEnable() {
    if (LocalizationManager* tables = LocalizationManager::Instance()) {
        m_kTables = tables;
        m_iToken = tables->OnLanguageChanged.Subscribe([this] { UpdateLabel(); });
    }
    if (m_oThisLabel.Get()) UpdateLabel();
}

void LocalizableLabel::OnDisable() {
    if (m_kTables && m_kTables == LocalizationManager::Instance() && m_iToken)
        m_kTables->OnLanguageChanged.Unsubscribe(m_iToken);
    m_kTables = nullptr;
    m_iToken = 0;
}

void LocalizableLabel::UpdateLabel() {
    engine::Text* label = m_oThisLabel.Get();
    if (!label) {
        engine::Log::Warning("Text null");
        return;
    }
    const int sheet = static_cast<int>(m_eSheet);
    if (sheet < 0 || sheet >= static_cast<int>(SheetType::COUNT) || m_sLocalizationTag.empty()) return;
    std::string text = LocalizationManager::Localize(m_sLocalizationTag, m_ksSheets[static_cast<std::size_t>(sheet)]);
    // A label is laid out again only when its text really changes.
    if (label->GetText() != text) label->SetText(std::move(text));
}

}  // namespace calyx
