#pragma once
// A message box element: sets its text (and picture), plays its sound and shows itself.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/calyx/ui/UIBase.h"

namespace calyx {

class BasePopUp : public UIBase {
public:
    using UIBase::Show;
    virtual void Show(const engine::SpritePtr& spSprite, const std::string& sMessage);
    virtual void Show(const std::string& sMessage);

    engine::Ref<engine::Text> m_tMessage;
    engine::Ref<engine::Image> m_iSprite;
    engine::AudioClipPtr m_kSFXShow;
};

}  // namespace calyx
