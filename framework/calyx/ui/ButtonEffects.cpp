/*
 * Turns pointer, selection and submit events into a button's scale, sprite, tint, sound and
 * haptic. OnCreate records the resting scale, and exit, release, deselect and switching off all
 * return to it. Press and hover responses pass through Live(), so a button that cannot be used
 * stays still and silent. The sprite and tint change on selection only while a controller is
 * present.
 */
#include "framework/calyx/ui/ButtonEffects.h"

#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/input/ControllerManager.h"

namespace calyx {

engine::Transform* ButtonEffects::Scaled() const {
    engine::Transform* t = m_tToScale.Get();
    return t ? t : GetTransform();
}

bool ButtonEffects::Live() const {
    const engine::Button* b = m_kButton.Get();
    return b && b->IsInteractable();
}

void ButtonEffects::OnCreate() {
    if (!m_kButton.Get()) m_kButton = GetComponent<engine::Button>();
    // Read once, before any event enlarges the target; a later read could take the hover scale for
    // the resting one.
    m_vOriginal = Scaled()->LocalScale();
}

void ButtonEffects::OnDisable() {
    if (SpriteUVAnimation* f = m_kFlare.Get()) f->Stop();
}

void ButtonEffects::OnEnable() {
    if (SpriteUVAnimation* f = m_kFlare.Get(); f && Live()) f->Play();
    if (engine::Image* img = m_imgTextureTarget.Get(); img && m_tNormal) img->SetSprite(m_tNormal);
    if (engine::Graphic* g = m_gColorTarget.Get()) g->SetRendererColor(m_cNormal);
}

void ButtonEffects::SetInteractability(bool bOn) {
    engine::Button* b = m_kButton.Get();
    // An unchanged flag returns here, so repeated calls do not restart a flare that is already
    // playing.
    if (!b || b->Interactable() == bOn) return;
    b->SetInteractable(bOn);
    // Once the flag is off, exit and release stop at Live(), so a button switched off while
    // enlarged would keep that scale without this reset.
    if (!bOn) Scaled()->SetLocalScale(m_vOriginal);
    if (SpriteUVAnimation* f = m_kFlare.Get()) {
        if (bOn) f->Play();
        else f->Stop();
    }
}

void ButtonEffects::OnPointerEnter(engine::PointerEventData&) {
    if (Live()) Scaled()->SetLocalScale(m_vOverScale);
}

void ButtonEffects::OnPointerExit(engine::PointerEventData&) {
    if (Live()) Scaled()->SetLocalScale(m_vOriginal);
}

void ButtonEffects::OnPointerDown(engine::PointerEventData& data) {
    if (data.button != engine::MouseButton::Left || !Live()) return;
    Scaled()->SetLocalScale(m_vOverScale);
    Feedback();
}

void ButtonEffects::OnPointerUp(engine::PointerEventData& data) {
    if (data.button != engine::MouseButton::Left || !Live()) return;
    Scaled()->SetLocalScale(m_vOriginal);
}

// A controller's confirm presses the button without a pointer; it sounds the same.
void ButtonEffects::OnSubmit(engine::BaseEventData&) {
    if (Live()) Feedback();
}

void ButtonEffects::Feedback() {
    if (m_bHasHaptic) HapticManager::Haptic(m_eHapticFeedback);
    if (!m_kSFXInteraction.m_akVariants.empty()) AudioManager::PlaySFX(&m_kSFXInteraction, 1.0f);
}

void ButtonEffects::OnSelect(engine::BaseEventData&) {
    if (!ControllerManager::HasController()) return;
    // Controller focus grows the button as hovering does, so it reads at a distance.
    if (Live()) Scaled()->SetLocalScale(m_vOverScale);
    // Both sprites are required: without m_tNormal, OnDeselect could not put the old picture back.
    if (engine::Image* img = m_imgTextureTarget.Get(); img && m_tNormal && m_tSelected) img->SetSprite(m_tSelected);
    if (engine::Graphic* g = m_gColorTarget.Get()) g->CrossFadeColor(m_cSelected, m_fColorCrossFadeDuration, false, true);
}

void ButtonEffects::OnDeselect(engine::BaseEventData&) {
    // Neither Live() nor the controller is checked here, so the highlight also clears if the
    // button was switched off or the controller left while it was selected.
    Scaled()->SetLocalScale(m_vOriginal);
    if (engine::Image* img = m_imgTextureTarget.Get(); img && m_tNormal) img->SetSprite(m_tNormal);
    if (engine::Graphic* g = m_gColorTarget.Get()) g->CrossFadeColor(m_cNormal, m_fColorCrossFadeDuration, false, true);
}

}  // namespace calyx
