#pragma once
// The laser beam: a sprite and its blinking overlay stretched between the slots, and a
// particle flash along it on every attack.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/waves/BaseBarrier.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace duskmere {

class LaserBarrier : public BaseBarrier {
public:
    void Init(IGameplayManager* kGameplayManager) override;
    void Activate(SlotPair akSlots) override;
    void Attack() override;

    // ---- authored ----
    engine::Ref<engine::SpriteRenderer> m_kSprite;
    engine::Ref<engine::SpriteRenderer> m_kSpriteBlink;
    engine::Ref<engine::ParticleSystem> m_kVFXAttack;
    float m_fScaleXMul = 1.5f;
    float m_fDistanceFromBarrier = 0.05f;
    std::vector<float> m_afDamage;
    // Authored shape size of the attack visual, taken at Init.
    engine::Vector3 m_vVFXAttackScale{};
};

}  // namespace duskmere
