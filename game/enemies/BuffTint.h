#pragma once
// Tints an enemy's picture while a leader's buff is on it: warm while sped up, cool while
// shielded, both mixed when it carries both. The alpha stays the enemy's own (fades).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace duskmere {

class BaseEnemy;

class BuffTint : public engine::Component {
public:
    engine::Ref<BaseEnemy> m_kEnemy;
    engine::Ref<engine::SpriteRenderer> m_kSprite;

protected:
    void OnLateFrame() override;

private:
    bool m_bTinted = false;
};

}  // namespace duskmere
