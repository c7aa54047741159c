#include "engine/render/SpriteRenderer.h"

namespace engine {

const std::string& SpriteRenderer::SpritePath() const {
    static const std::string kNone;
    return m_sprite ? m_sprite->Path() : kNone;
}

}  // namespace engine
