/*
 * Stretches the laser's sprites and flash to the distance between its slots and deals its damage
 * on each attack. Init must run before Activate, because the flash is sized from the box recorded
 * there.
 */
#include "game/waves/LaserBarrier.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/fx/FXManager.h"

namespace duskmere {

void LaserBarrier::Init(IGameplayManager* kGameplayManager) {
    BaseBarrier::Init(kGameplayManager);
    if (engine::ParticleSystem* ps = m_kVFXAttack.Get()) {
        m_vVFXAttackScale = ps->BoxSize();
        ps->GetGameObject()->SetActive(false);
    }
}

void LaserBarrier::Activate(SlotPair akSlots) {
    BaseBarrier::Activate(akSlots);
    const float fLength = SlotDistance();
    // For slots 4 apart and a multiplier of 1.5 the sprites are scaled by (6, 4, 4), so they
    // thicken with length; the particle box below grows in x only.
    const engine::Vector3 vScale{fLength * m_fScaleXMul, fLength, fLength};
    for (engine::SpriteRenderer* r : {m_kSprite.Get(), m_kSpriteBlink.Get()})
        if (r) r->GetTransform()->SetLocalScale(vScale);
    if (engine::ParticleSystem* ps = m_kVFXAttack.Get())
        ps->SetBoxSize({m_vVFXAttackScale.x * fLength * m_fScaleXMul, m_vVFXAttackScale.y, m_vVFXAttackScale.z});
}

void LaserBarrier::Attack() {
    if (engine::ParticleSystem* ps = m_kVFXAttack.Get()) calyx::FXManager::PlayAndDisableAtDeath(ps);
    HitEnemiesOnBarrier(m_fDistanceFromBarrier, AtLevel(m_afDamage), eTowerType::Laser);
}

}  // namespace duskmere
