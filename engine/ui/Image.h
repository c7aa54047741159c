#pragma once
// A sprite drawn in its rectangle, tinted, optionally partly filled (bars, gauges, radial
// timers) and optionally keeping the sprite's aspect ratio inside the rectangle.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }

    FillMethod GetFillMethod() const { return m_fill.method; }
    void SetFillMethod(FillMethod method) { m_fill.method = method; }
    // OriginHorizontal, OriginVertical or Origin360 as an int, by method.
    int FillOrigin() const { return m_fill.origin; }
    void SetFillOrigin(int origin) { m_fill.origin = origin; }
    bool FillClockwise() const { return m_fill.clockwise; }
    void SetFillClockwise(bool clockwise) { m_fill.clockwise = clockwise; }
    float FillAmount() const { return m_fill.amount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    const FillSettings& Fill() const { return m_fill; }

    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }

    // Where the sprite is drawn in local rectangle space: the whole rectangle, or with
    // preserve aspect the largest rectangle of the sprite's shape in it, kept at the pivot.
    Rect DrawRect() const;
    // A local point (rectangle space) lies on the drawn, filled part.
    bool IsLocalPointFilled(Vector2 local) const;
    // Size delta set to the sprite's pixel size.
    void SetNativeSize();

    // Texture placement: a local point at u (0..1) shows the texture at u * scale + offset;
    // what falls outside the texture is not drawn (a flare slides in and out this way).
    Vector2 TextureOffset() const { return m_textureOffset; }
    void SetTextureOffset(Vector2 offset) { m_textureOffset = offset; }
    Vector2 TextureScale() const { return m_textureScale; }
    void SetTextureScale(Vector2 scale) { m_textureScale = scale; }
    bool HasTexturePlacement() const { return m_textureOffset != Vector2{0, 0} || m_textureScale != Vector2{1, 1}; }

private:
    SpritePtr m_sprite;
    FillSettings m_fill;
    bool m_preserveAspect = false;
    Vector2 m_textureOffset{0, 0};
    Vector2 m_textureScale{1, 1};
};

}  // namespace engine
