#pragma once
// Press and selection feedback of a button: a scale while hovered or pressed, a sound and
// a haptic on press (and on a controller's submit), and a sprite swap and tint cross-fade
// while selected with a controller.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "framework/calyx/animation/SpriteUVAnimation.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "framework/calyx/fx/Haptic.h"

namespace calyx {

class ButtonEffects : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::ISelectHandler,
                      public engine::IDeselectHandler,
                      public engine::ISubmitHandler {
public:
    // Sets the button's flag when it changes.
    void SetInteractability(bool bOn);

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;
    void OnSubmit(engine::BaseEventData& data) override;

    engine::Ref<engine::Button> m_kButton;
    engine::Ref<engine::Transform> m_tToScale;
    engine::Vector3 m_vOverScale{1, 1, 1};
    engine::Ref<engine::Image> m_imgTextureTarget;
    engine::SpritePtr m_tNormal;
    engine::SpritePtr m_tSelected;
    engine::Ref<engine::Graphic> m_gColorTarget;
    float m_fColorCrossFadeDuration = 0.15f;
    engine::Color m_cNormal = engine::Color::White();
    engine::Color m_cSelected = engine::Color::White();
    bool m_bHasHaptic = true;
    eHaptic m_eHapticFeedback = eHaptic::Selection;
    AudioClipVariants m_kSFXInteraction;
    // A texture sweep played while the button is interactable.
    engine::Ref<SpriteUVAnimation> m_kFlare;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Live() const;
    engine::Transform* Scaled() const;
    void Feedback();

    engine::Vector3 m_vOriginal{1, 1, 1};
};

}  // namespace calyx
