#include "framework/calyx/ui/BasePopUp.h"

#include "framework/calyx/audio/AudioManager.h"

namespace calyx {

void BasePopUp::Show(const engine::SpritePtr& spSprite, const std::string& sMessage) {
    if (engine::Image* img = m_iSprite.Get()) img->SetSprite(spSprite);
    Show(sMessage);
}

void BasePopUp::Show(const std::string& sMessage) {
    // Only a changed text is set again: a new string would re-lay the label out.
    if (engine::Text* t = m_tMessage.Get(); t && t->GetText() != sMessage) t->SetText(sMessage);
    if (m_kSFXShow) AudioManager::PlaySFX(m_kSFXShow, 1.0f);
    UIBase::Show();
}

}  // namespace calyx
