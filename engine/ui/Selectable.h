#pragma once
// Base of the UI controls a pointer or a controller can act on. Tracks the pointer (inside,
// pressed) and the selection, and tints a target graphic by state: normal, highlighted
// (pointer inside), pressed, selected, disabled. Controller navigation follows explicit
// links to the neighbours up, down, left and right.
//
// A selectable is interactable when its own flag is set and every CanvasGroup above allows
// interaction. A pointer press on an interactable selectable with navigation selects it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class Selectable;

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // unscaled seconds
};

struct Navigation {
    enum class Mode { None, Explicit };
    Mode mode = Mode::Explicit;
    bool wrapAround = false;  // kept for authoring; explicit links do not wrap
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None, ColorTint };

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Own flag and the canvas groups above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition t) { m_transition = t; }
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors) { m_colors = colors; }

    const Navigation& GetNavigation() const { return m_navigation; }
    void SetNavigation(const Navigation& navigation) { m_navigation = navigation; }
    // The linked neighbour (explicit mode), or null.
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectable(MoveDirection dir) const;

    // Makes this the event system's selection.
    void Select();

    bool IsPointerInside() const { return m_pointerInside; }
    bool IsPointerDown() const { return m_pointerDown; }
    bool HasSelection() const { return m_hasSelection; }
    // State from the flags above (pressed wins, then selected, then highlighted).
    SelectionState CurrentSelectionState() const;
    // State last shown by the transition.
    SelectionState ShownState() const { return m_shownState; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;

    // Shows the current state if it changed (instant: no fade). The UI step calls it each
    // frame, so interactability changed by a CanvasGroup shows too.
    void RefreshState(bool instant = false);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Applies the look of a state; the base tints the target graphic.
    virtual void DoStateTransition(SelectionState state, bool instant);

    // Pressed look held for a while after a submit (set by Button).
    void HoldPressedFor(float seconds) { m_pressedHold = seconds; }

private:
    friend class EventSystem;
    void StepHold(float unscaledDelta) {
        if (m_pressedHold > 0) m_pressedHold -= unscaledDelta;
    }
    // RefreshState for the UI step, which asks once a frame whether any canvas group exists.
    // True when it ran a transition.
    bool RefreshInFrame(bool groupsPossible);
    SelectionState StateFor(bool interactable) const;

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    Navigation m_navigation;

    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
    float m_pressedHold = 0;
    SelectionState m_shownState = SelectionState::Normal;
    bool m_hasShown = false;
};

}  // namespace engine
