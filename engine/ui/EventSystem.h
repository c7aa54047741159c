#pragma once
// The UI's per-frame driver and the one current selection of an engine (an engine service).
//
// Each frame, in the ticker step after tweens and clip animations (kTickOrder), it:
//   1 advances graphic cross-fades
//   2 lays out every canvas (Transforms follow the rect layout moved by the animations)
//   3 turns the mouse and the touches of the InputState into pointer enter/exit/down/up/
//     click events on the topmost UI graphic; a press or release that hits no UI graphic is
//     raised as OnWorldPointerDown/Up for the game's world ray casts
//   4 optionally reads arrow keys, Enter and Escape as move/submit/cancel
//   5 refreshes the selectables' tints
// Running after the animations means hits are tested where things are drawn this frame,
// and what a click changes is drawn in the same frame.
//
// Controllers are not read here: the game calls Move/Submit/Cancel from its action mapping.

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventData.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;
class Selectable;
class Time;

class EventSystem : public Object, public ITicker {
public:
    // After the tweens (0) and clip animations.
    static constexpr int kTickOrder = 1000;
    static constexpr float kDoubleClickTime = 0.3f;

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Of(Engine& engine);
    static EventSystem* Find(Engine& engine);

    // ---- selection ----
    GameObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
    // Deselects the old selection (its handlers run while it is still current), then
    // selects the new one. Same object: nothing. Asked again from inside a select or
    // deselect handler: refused and logged.
    void SetSelectedGameObject(GameObject* object);
    bool AlreadySelecting() const { return m_selecting; }

    // ---- navigation input (from the game's action mapping) ----
    // Move: true when a handler moved the selection (marked the event used). Submit and
    // Cancel: true when a handler on the current selection received it.
    bool Move(MoveDirection direction);
    bool Submit();
    bool Cancel();
    // When off, Move/Submit/Cancel do nothing.
    bool SendNavigationEvents() const { return m_sendNavigation; }
    void SetSendNavigationEvents(bool on) { m_sendNavigation = on; }
    // Arrow keys, Enter and Escape from the InputState each frame (off by default, so a game
    // that maps keys itself does not move twice).
    bool KeyboardNavigation() const { return m_keyboardNavigation; }
    void SetKeyboardNavigation(bool on) { m_keyboardNavigation = on; }
    // When off, the InputState's pointers are not processed (replays of UI-less runs).
    bool PointerInput() const { return m_pointerInput; }
    void SetPointerInput(bool on) { m_pointerInput = on; }

    // ---- sending events to an object ----
    // A primary-button click, as a tap on it would send (a controller pressing a button).
    bool SendPointerClick(GameObject* target);
    bool SendSubmit(GameObject* target);
    bool SendSelect(GameObject* target);

    // ---- ray casts ----
    // UI graphics under a screen point, topmost first: root canvas sort order, then
    // hierarchy order (later siblings and children on top). Only enabled raycast targets of
    // active objects inside every RectMask above them and under no CanvasGroup that stops
    // blocking ray casts.
    void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const;
    // The topmost hit's object, or null.
    GameObject* RaycastTop(Vector2 screen) const;
    // The pointer (mouse: kMouseId, touch: finger id) was over a UI graphic at the last step.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId) const;
    // Pointer data of a pointer seen at the last step, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // ---- world forwarding ----
    // Press or release of a pointer at a point with no UI graphic (primary button for the mouse).
    Event<const PointerEventData&> OnWorldPointerDown;
    Event<const PointerEventData&> OnWorldPointerUp;

    // ---- the frame step ----
    void Tick(const Time& time) override;
    // Steps 2-5 without time: tests that inject input may call it directly.
    void Process();

    // Registration by the UI components themselves.
    void RegisterSelectable(Selectable& selectable);
    void UnregisterSelectable(Selectable& selectable);
    const std::vector<Selectable*>& Selectables() const { return m_selectables; }
    void AddFade(Graphic& graphic);

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;  // button or finger held
        bool seen = false;     // present at this step
        bool fresh = true;     // not processed yet
        bool ended = false;    // lifted at this step; dropped at the next
    };

    void ProcessPointers();
    void ProcessPointer(Pointer& p, Vector2 position, bool down, bool up, bool release);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void PressPointer(PointerEventData& data);
    void ReleasePointer(PointerEventData& data);
    Pointer& PointerFor(int id);
    void ProcessKeyboard();
    void StepFades(float scaled, float unscaled);

    Engine& m_engine;
    Ref<GameObject> m_selected;
    bool m_selecting = false;
    bool m_sendNavigation = true;
    bool m_keyboardNavigation = false;
    bool m_pointerInput = true;
    bool m_mouseSeen = false;
    Vector2 m_lastMouse;
    std::vector<Pointer> m_pointers;
    std::vector<Selectable*> m_selectables;
    std::vector<Ref<Graphic>> m_fades;
    // Per-frame buffers lent to RaycastAll, ProcessPointer and Process.
    mutable std::vector<Graphic*> m_graphicsScratch;
    std::vector<RaycastResult> m_hitsScratch;
    std::vector<Ref<Graphic>> m_fadesScratch;
    float m_unscaledDelta = 0;
};

}  // namespace engine
