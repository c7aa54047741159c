#pragma once
// The ice beam: a particle band stretched between the slots (denser emission for longer
// beams, so the density stays put) and an icy flash on every attack.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/waves/BaseBarrier.h"

namespace engine {
class ParticleSystem;
}

namespace duskmere {

class IceBarrier : public BaseBarrier {
public:
    void Init(IGameplayManager* kGameplayManager) override;
    void Activate(SlotPair akSlots) override;
    void Attack() override;

    // ---- authored ----
    float m_fDistanceFromBarrier = 0.05f;
    std::vector<float> m_afDamage;
    int m_iVFXBaseEmission = 6;
    engine::Ref<engine::ParticleSystem> m_kVFXBase;
    engine::Ref<engine::ParticleSystem> m_kVFXAttack;
    engine::Ref<engine::ParticleSystem> m_kVFXAttackExplosion;
    float m_fScaleXMul = 1.5f;
    // Authored shape sizes, taken at Init.
    engine::Vector3 m_vVFXBaseScale{};
    engine::Vector3 m_vVFXAttackScale{};
};

}  // namespace duskmere
