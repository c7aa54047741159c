#pragma once
// The coins of one match and the prices of every tower action. Coins start from the level's
// money at the match start and are never saved. Prices come from the tower table: level k's
// cost is the price of reaching level k (level 0 = building).

#include <array>
#include <concepts>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/IMatchStore.h"
#include "game/core/TowerType.h"

namespace duskmere {

class TowerData;

// What the store needs of a placed tower: its kind and its current upgrade level.
template <class T>
concept StoreTower = requires(const T& t) {
    { t.TowerType() } -> std::convertible_to<eTowerType>;
    { t.CurrentUpgrade() } -> std::convertible_to<int>;
};

class MatchStoreManager : public IMatchStore {
public:
    MatchStoreManager() = default;

    int Coins() const override { return m_iCoins; }
    const std::vector<eTowerType>& AvailableTowers() const { return m_aeAvailableTowers; }
    float MoneyBackPercentage() const { return m_fMoneyBackPercentage; }
    void SetMoneyBackPercentage(float fPercentage) { m_fMoneyBackPercentage = fPercentage; }

    void EarnMoney(int iCoins) override;
    void SetAvailableTowers(const std::vector<eTowerType>& aeTowers);
    bool IsTowerAvailable(eTowerType eTower) const;

    // m_iCost of that level of the kind; 0 (logged) for a kind or level the table lacks.
    int GetTowerCost(eTowerType eTower, int iLevel) const;
    int GetBaseTowerCost(eTowerType eTower) const { return GetTowerCost(eTower, 0); }
    bool CanBuyTower(eTowerType eTower) const override;
    // Pays the building price; availability is the build menu's business.
    bool BuyTower(eTowerType eTower) override;

    bool CanBuyTowerUpgrade(const TowerData& kTowerData, int iCurrentLevel) const;
    bool CanBuyTowerUpgrade(eTowerType eTower, int iCurrentLevel) const;
    bool IsTowerFullyUpgraded(eTowerType eTower, int iCurrentLevel) const;
    // -1 when fully upgraded.
    int GetTowerUpgradeCost(eTowerType eTower, int iCurrentLevel) const;
    bool BuyTowerUpgrade(eTowerType eTower, int iCurrentLevel) override;
    // Money spent on levels 0..current, times the money-back fraction, halves to even.
    int GetTowerRemoveMoneyBackAmount(eTowerType eTower, int iCurrentLevel) const;
    bool RemoveTower(eTowerType eTower, int iCurrentLevel) override;

    // The same for a placed tower (null: no upgrade, nothing to refund).
    template <StoreTower T>
    bool CanBuyTowerUpgrade(const T* kTower) const {
        return kTower && CanBuyTowerUpgrade(kTower->TowerType(), kTower->CurrentUpgrade());
    }
    template <StoreTower T>
    bool IsTowerFullyUpgraded(const T* kTower) const {
        return kTower && IsTowerFullyUpgraded(kTower->TowerType(), kTower->CurrentUpgrade());
    }
    template <StoreTower T>
    int GetTowerUpgradeCost(const T* kTower) const {
        return kTower ? GetTowerUpgradeCost(kTower->TowerType(), kTower->CurrentUpgrade()) : -1;
    }
    template <StoreTower T>
    bool BuyTowerUpgrade(const T* kTower) {
        return kTower && BuyTowerUpgrade(kTower->TowerType(), kTower->CurrentUpgrade());
    }
    template <StoreTower T>
    int GetTowerRemoveMoneyBackAmount(const T* kTower) const {
        return kTower ? GetTowerRemoveMoneyBackAmount(kTower->TowerType(), kTower->CurrentUpgrade()) : 0;
    }
    template <StoreTower T>
    bool RemoveTower(const T* kTower) {
        return !kTower || RemoveTower(kTower->TowerType(), kTower->CurrentUpgrade());
    }

protected:
    void OnMatchStart() override;

private:
    void ChangeCoins(int iChange);

    int m_iCoins = 0;
    std::vector<eTowerType> m_aeAvailableTowers;
    float m_fMoneyBackPercentage = 1.0f;
    std::array<bool, kTowerTypeCount> m_abAvailableTowers{};
};

}  // namespace duskmere
