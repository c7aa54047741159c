#pragma once
// How the particles of the ParticleSystem on the same object are drawn: the sprite of each
// particle (a soft round dot when none), blending and draw order. Optional: a system
// without one draws soft dots at layer 0, order 0.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystemRenderer final : public Component {
public:
    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }

    // Additive particles brighten what is under them (sparks, glows).
    bool Additive() const { return m_additive; }
    void SetAdditive(bool additive) { m_additive = additive; }

    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

private:
    SpritePtr m_sprite;
    bool m_additive = false;
    int m_sortingLayer = 0;
    int m_sortingOrder = 0;
};

}  // namespace engine
