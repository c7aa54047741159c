#pragma once
// Shows a sprite at its object's transform, tinted and optionally mirrored. A model only:
// the presenter reads it and draws; draw order is sorting layer, then order in layer.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Component {
public:
    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
    // Path of the sprite shown, empty for none.
    const std::string& SpritePath() const;

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // Keeps the tint, changes the alpha only (fades).
    void SetAlpha(float alpha) { m_color.a = alpha; }

    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    // Layers draw in ascending order; a named layer is kept for authoring and look-ups,
    // the number decides the order.
    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    const std::string& SortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayer(std::string name, int layer) {
        m_sortingLayerName = std::move(name);
        m_sortingLayer = layer;
    }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Enabled, active and with something to draw.
    bool IsVisible() const { return m_sprite && IsActiveAndEnabled(); }

    // Draw order of two renderers: true when a draws before b.
    static bool DrawsBefore(const SpriteRenderer& a, const SpriteRenderer& b) {
        if (a.m_sortingLayer != b.m_sortingLayer) return a.m_sortingLayer < b.m_sortingLayer;
        return a.m_sortingOrder < b.m_sortingOrder;
    }

private:
    SpritePtr m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    int m_sortingLayer = 0;
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
};

}  // namespace engine
