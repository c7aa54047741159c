#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != MouseButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Press();
    data.Use();
    // The click may have disabled or deactivated the button.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    HoldPressedFor(Colors().fadeDuration);
    RefreshState();
}

}  // namespace engine
