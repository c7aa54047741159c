/*
 * Fits the ice beam's particle boxes to the distance between its slots, and on each attack plays
 * the flash and hits enemies near the beam. Init records the authored box sizes and Activate
 * multiplies those, not the current sizes, so activating again does not compound the stretch. Init
 * must therefore come before Activate.
 */
#include "game/waves/IceBarrier.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/calyx/fx/FXManager.h"

namespace duskmere {

void IceBarrier::Init(IGameplayManager* kGameplayManager) {
    BaseBarrier::Init(kGameplayManager);
    if (engine::ParticleSystem* ps = m_kVFXBase.Get()) m_vVFXBaseScale = ps->BoxSize();
    if (engine::ParticleSystem* ps = m_kVFXAttack.Get()) {
        m_vVFXAttackScale = ps->BoxSize();
        ps->GetGameObject()->SetActive(false);
    }
}

void IceBarrier::Activate(SlotPair akSlots) {
    BaseBarrier::Activate(akSlots);
    const float fLength = SlotDistance();
    if (engine::ParticleSystem* ps = m_kVFXBase.Get()) {
        // With an authored width of 1, slots 4 apart and a multiplier of 1.5, the band is 6 wide;
        // at an emission of 6 its rate becomes 6 * 6 / 1 = 36.
        const float fWidth = m_vVFXBaseScale.x * fLength * m_fScaleXMul;
        ps->SetBoxSize({fWidth, m_vVFXBaseScale.y, m_vVFXBaseScale.z});
        // The same particles per unit of beam, however long the beam.
        if (m_vVFXBaseScale.x > 0) ps->SetRateOverTime(fWidth * static_cast<float>(m_iVFXBaseEmission) / m_vVFXBaseScale.x);
    }
    if (engine::ParticleSystem* ps = m_kVFXAttack.Get()) {
        const engine::Vector3 vSize{m_vVFXAttackScale.x * fLength * m_fScaleXMul, m_vVFXAttackScale.y,
                                    m_vVFXAttackScale.z};
        ps->SetBoxSize(vSize);
        if (engine::ParticleSystem* kBurst = m_kVFXAttackExplosion.Get()) kBurst->SetBoxSize(vSize);
    }
}

void IceBarrier::Attack() {
    if (engine::ParticleSystem* ps = m_kVFXAttack.Get()) calyx::FXManager::PlayAndDisableAtDeath(ps);
    HitEnemiesOnBarrier(m_fDistanceFromBarrier, AtLevel(m_afDamage), eTowerType::Ice);
}

}  // namespace duskmere
