#pragma once
// What the enemies, the spawner and the tower manager ask of the match's coins: kills and
// skipped waits pay in, towers are bought, upgraded and sold. `MatchStoreManager` implements it.

#include "engine/core/Event.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/TowerType.h"

namespace duskmere {

class IMatchStore : public BaseGameplayManager {
public:
    // Signed change, raised after every change of Coins.
    engine::Event<int> OnCoinsChange;

    virtual int Coins() const = 0;
    virtual void EarnMoney(int iCoins) = 0;
    virtual bool CanBuyTower(eTowerType eTower) const = 0;
    // Pays the building price; availability is the build menu's business.
    virtual bool BuyTower(eTowerType eTower) = 0;
    virtual bool BuyTowerUpgrade(eTowerType eTower, int iCurrentLevel) = 0;
    virtual bool RemoveTower(eTowerType eTower, int iCurrentLevel) = 0;

protected:
    IMatchStore() = default;
};

}  // namespace duskmere
