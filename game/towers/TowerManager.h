#pragma once
// Owns every tower of a match: one fixed pool per unlocked kind (built one kind per frame,
// each as large as the level's slot count), placement, upgrade and removal on behalf of the
// UI and the bots, the per-kind counts, pauses forwarded to the towers, inhibition for the
// inhibitor boss and the closest-tower queries. Prices are the store's business: ask it
// first (CanBuyTower / BuyTower ...), then call this manager.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/calyx/pools/Pool.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/TowerType.h"
#include "game/enemies/ITowerField.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace duskmere {

class BaseTower;
class Slot;

class TowerManager : public BaseGameplayManager, public ITowerField {
public:
    TowerManager();
    ~TowerManager() override;

    // Raised after a tower was placed / removed / went up one level.
    engine::Event<BaseTower*, Slot*> OnTowerPlaced;
    engine::Event<BaseTower*, Slot*> OnTowerRemoved;
    engine::Event<BaseTower*> OnTowerUpgrade;

    // Kinds with at least one tower placed, in the order their first tower was placed.
    const std::vector<eTowerType>& TowersTypeOnBattlefield() const override { return m_aeTowersTypeOnBattlefield; }
    bool IsLoaded() const { return m_bIsLoaded; }
    // Placed towers in placing order.
    const std::vector<BaseTower*>& ActiveTowers() const { return m_akActiveTowers; }
    int TowersOfType(eTowerType eTower) const;

    // True when a tower of that kind can be placed on that slot now (a pool with a free tower,
    // an empty slot). Ask before paying: PlaceTower refuses otherwise.
    bool CanPlaceTower(eTowerType eTower, const Slot* kSlot) const;
    // The placed tower, or null (logged) when the kind has no pool, its pool is dry or the
    // slot is taken.
    BaseTower* PlaceTower(eTowerType eTower, Slot* kSlot);
    void RemoveTower(BaseTower* kTower);
    void UpgradeTower(BaseTower* kTower);
    BaseTower* ClosestTower(const engine::GameObject* oObject) const;
    BaseTower* ClosestTower(const engine::Transform* tTransform) const;
    // Null (not an empty list) when no tower of the kind is placed.
    std::optional<std::vector<BaseTower*>> ActiveTowersOfType(eTowerType eTower) const;

    // The store and the placement together, as the build, upgrade and sell actions use them:
    // nothing is paid unless the tower can be placed / upgraded. Null / false when refused.
    BaseTower* BuyAndPlaceTower(eTowerType eTower, Slot* kSlot);
    bool BuyAndUpgradeTower(BaseTower* kTower);
    // Refunds through the store, then removes.
    void SellTower(BaseTower* kTower);

    // ---- what enemies ask of the towers ----
    bool HasTowers() const override { return !m_akActiveTowers.empty(); }
    std::optional<Placed> ClosestTower(engine::Vector3 vPos) const override;
    bool IsStillPlaced(const Placed& kPlaced) const override;
    void DestroyTower(const Placed& kPlaced) override;
    void InhibitTowers(eTowerType eTower, float fDuration) override;
    bool IsMissileArriving(engine::Vector3 vPos, float fDistance) const override;

    // The kind's pool; null for kinds without one.
    const calyx::Pool<BaseTower>* PoolOf(eTowerType eTower) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnMatchEnd(bool bSuccess) override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;

private:
    engine::Routine LoadRoutine();
    void Forget(BaseTower* kTower);
    BaseTower* PlacedTower(const Placed& kPlaced) const;

    std::uint64_t m_uPlacements = 0;

    std::vector<eTowerType> m_aeTowersTypeOnBattlefield;
    bool m_bIsLoaded = false;
    // Builds the kind's next pending pooled copy and initialises it; null if none.
    BaseTower* BuildNextTower(eTowerType eKind);
    std::vector<BaseTower*> m_akActiveTowers;
    std::array<engine::Ref<BaseTower>, kTowerTypeCount> m_akTowersMold;
    std::array<std::unique_ptr<calyx::Pool<BaseTower>>, kTowerTypeCount> m_apTowers;
    std::array<int, kTowerTypeCount> m_aiTowersPerType{};
    // Inactive holder of the loaded templates the pools copy from.
    engine::Ref<engine::GameObject> m_oTemplates;
};

}  // namespace duskmere
