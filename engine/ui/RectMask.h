#pragma once
// Clips drawing and pointer hits of its object's subtree to its rectangle (the viewport of
// a scroll view carries one).

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

class RectMask : public Component {
public:
    // The clipping rectangle in screen pixels (bounds of the rectangle's corners).
    Rect ClipRect() const;
    // Intersection of the enabled masks on the object and above it; false when none clips.
    static bool ClipRectFor(const GameObject& object, Rect& out);
};

}  // namespace engine
