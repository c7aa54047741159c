#pragma once
// A scroll view: content moved inside a viewport. The normalised position is (0,0) with the
// content's lower-left corner at the viewport's lower left and (1,1) with its upper-right
// corner at the viewport's upper right; an axis whose content fits the view reads 0 (or 1
// when the content sits above/right of the view's start). Clipping is a RectMask on the
// viewport.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    // The viewport; its own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }
    MovementType GetMovementType() const { return m_movementType; }
    // Clamped keeps the normalised position in 0..1 when it is set.
    void SetMovementType(MovementType type) { m_movementType = type; }

    Vector2 NormalizedPosition() const;
    // Moves the content (its anchored position) so that the position reads v.
    void SetNormalizedPosition(Vector2 v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    // Bounds of the viewport and of the content in the viewport's local space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // Viewport in screen pixels (where a RectMask on it clips).
    Rect ClipRect() const;

private:
    void SetAxis(int axis, float value);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
};

}  // namespace engine
