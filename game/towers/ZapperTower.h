#pragma once
// The zapper: each shot picks the most advanced enemy in range and chains from it to the
// nearest enemy not yet hit within ChainAttackDistance, up to MaxChainLength enemies. Every
// link takes Damage through its armour, times FlyingDamageMultiplier on flying enemies and
// the inhibitor boss. One ray per link is drawn while the first ray's animation plays.

#include <vector>

#include "engine/core/Object.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/fx/Haptic.h"
#include "game/towers/BaseTower.h"

namespace engine {
class GameObject;
}
namespace calyx {
class SpriteAnimation;
}

namespace duskmere {

class ZapperTower : public BaseTower {
public:
    void Activate(duskmere::Slot* kSlot) override;
    void Deactivate(bool bStopProjectile) override;
    using BaseTower::Deactivate;
    void Pause(eGameplayPauses ePause) override;
    void Resume(eGameplayPauses ePause) override;
    void ComputeTargetAttack() override;
    void Shoot() override;

    // Every ray back under the tower, switched off.
    void ResetRays();
    // Lays the rays along the chain; ends the chain once the first ray has played.
    void UpdateLigthRay();

    // The current chain, first link first (entries read null once an enemy is gone).
    const std::vector<engine::Ref<BaseEnemy>>& EnemiesInRay() const { return m_aoEnemiesInRay; }
    const std::vector<engine::Ref<calyx::SpriteAnimation>>& LightRays() const { return m_akLightRays; }

    // ---- authored ----
    // Template of one ray: an object built from a registered template, inactive.
    engine::Ref<calyx::SpriteAnimation> m_kLightRayMold;
    calyx::SpriteAnimationDataPtr m_kLightRaysAnimation;
    // Where the first ray starts, per upgrade level.
    std::vector<engine::Ref<engine::GameObject>> m_aoLightRayStartingPosition;
    calyx::eHaptic m_eZapperShootRayHitHaptic = calyx::eHaptic::INVALID;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Vector3 RayStart(std::size_t i) const;

    std::vector<engine::Ref<calyx::SpriteAnimation>> m_akLightRays;
    std::vector<engine::Ref<BaseEnemy>> m_aoEnemiesInRay;
};

}  // namespace duskmere
