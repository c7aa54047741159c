#pragma once
// What the renderer draws of the UI this frame, bottom first, in one agreed order (root
// canvas sort order, then hierarchy order): each visible image or text label with its place
// on screen, final colour and clipping. Built after the layout pass.

#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Engine;
class Graphic;
class Image;
class Text;

struct UIDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    // Image: where the sprite goes (preserve aspect applied); text: the label's rectangle.
    // In the element's local space.
    Rect localRect;
    // Local point -> screen pixels: origin + axisX * x + axisY * y (rotation and scale in).
    Vector2 origin, axisX, axisY;
    Color color;            // graphic colour × renderer tint × canvas-group alpha
    bool clipped = false;   // clipRect applies
    Rect clipRect;          // screen pixels
    float canvasScale = 1;  // screen pixels per canvas unit (font sizes)
    int sortOrder = 0;

    Vector2 ToScreen(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

class UIDrawList {
public:
    // Lays out the canvases and collects the visible graphics: alpha above 0, not wholly
    // outside its masks, an image (a plain tinted rectangle without a sprite) or a label with text.
    // out is cleared first.
    static void Build(Engine& engine, std::vector<UIDrawItem>& out);
};

}  // namespace engine
