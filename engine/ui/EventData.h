#pragma once
// What UI event handlers receive.

#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Math.h"

namespace engine {

class EventSystem;
class GameObject;
class Graphic;

enum class MoveDirection { Left, Up, Right, Down, None };

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    // A handler that took the event marks it used.
    bool used = false;
    void Use() { used = true; }
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortOrder = 0;  // of the root canvas
    int depth = 0;      // draw index over all canvases; higher is on top
};

struct PointerEventData : BaseEventData {
    static constexpr int kMouseId = -1;

    int pointerId = kMouseId;  // -1 the mouse, else a finger id
    MouseButton button = MouseButton::Left;
    Vector2 position;          // screen pixels
    Vector2 delta;             // since the previous frame
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // hovered object (the top graphic's)
    Ref<GameObject> pointerPress;    // object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress; // object under the pointer at the press
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;      // real time of the last click
};

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
