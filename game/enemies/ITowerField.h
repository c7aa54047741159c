#pragma once
// What enemies ask of the towers on the battleground. The enemies sit below the towers, so
// they hold this interface and the tower manager answers it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/TowerType.h"

namespace duskmere {

class ITowerField {
public:
    // One placement of a tower: pooled towers come back for later placements, so the tower
    // alone does not tell whether it is still the one an enemy looked at.
    struct Placed {
        const void* kTower = nullptr;
        std::uint64_t uPlacement = 0;
        engine::Vector3 vPosition;
        // The slot's position, where a wreck is shown.
        engine::Vector3 vSlotPosition;
    };

    virtual ~ITowerField() = default;
    virtual bool HasTowers() const = 0;
    // The placed tower nearest to vPos (3D); on equal distance the earlier placed.
    virtual std::optional<Placed> ClosestTower(engine::Vector3 vPos) const = 0;
    // True while that very placement stands.
    virtual bool IsStillPlaced(const Placed& kPlaced) const = 0;
    virtual void DestroyTower(const Placed& kPlaced) = 0;
    // Kinds with at least one tower placed.
    virtual const std::vector<eTowerType>& TowersTypeOnBattlefield() const = 0;
    virtual void InhibitTowers(eTowerType eTower, float fDuration) = 0;
    // A projectile of a placed missile tower in flight within fDistance of vPos.
    virtual bool IsMissileArriving(engine::Vector3 vPos, float fDistance) const = 0;
};

}  // namespace duskmere
