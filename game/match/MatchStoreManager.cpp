#include "game/match/MatchStoreManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/match/GameplayManager.h"
#include "game/towers/TowerDataManager.h"

namespace duskmere {
namespace {

bool ValidTower(eTowerType eTower) {
    const auto i = static_cast<int>(eTower);
    return i >= 0 && i < kTowerTypeCount;
}

}  // namespace

void MatchStoreManager::OnMatchStart() {
    BaseGameplayManager::OnMatchStart();
    if (IGameplayManager* kManager = GameplayManager()) EarnMoney(kManager->LevelData().Money());
}

void MatchStoreManager::ChangeCoins(int iChange) {
    m_iCoins += iChange;
    OnCoinsChange.Raise(iChange);
}

void MatchStoreManager::EarnMoney(int iCoins) { ChangeCoins(iCoins); }

void MatchStoreManager::SetAvailableTowers(const std::vector<eTowerType>& aeTowers) {
    m_abAvailableTowers.fill(false);
    for (eTowerType eTower : aeTowers) {
        if (ValidTower(eTower))
            m_abAvailableTowers[static_cast<std::size_t>(eTower)] = true;
        else
            engine::Log::Warning("MatchStoreManager - SetAvailableTowers(). {} is not a tower kind",
                                 static_cast<int>(eTower));
    }
    m_aeAvailableTowers = aeTowers;
}

bool MatchStoreManager::IsTowerAvailable(eTowerType eTower) const {
    return ValidTower(eTower) && m_abAvailableTowers[static_cast<std::size_t>(eTower)];
}

int MatchStoreManager::GetTowerCost(eTowerType eTower, int iLevel) const {
    const std::vector<TowerLevelData>& akLevels = TowerDataManager::GetTower(eTower).Levels();
    if (iLevel < 0 || static_cast<std::size_t>(iLevel) >= akLevels.size()) {
        engine::Log::Error("MatchStoreManager - GetTowerCost(). {} has no level {}", ToString(eTower), iLevel);
        return 0;
    }
    return akLevels[static_cast<std::size_t>(iLevel)].Cost();
}

bool MatchStoreManager::CanBuyTower(eTowerType eTower) const {
    return IsTowerAvailable(eTower) && m_iCoins >= GetBaseTowerCost(eTower);
}

bool MatchStoreManager::BuyTower(eTowerType eTower) {
    const int iCost = GetBaseTowerCost(eTower);
    if (m_iCoins < iCost) return false;
    ChangeCoins(-iCost);
    return true;
}

bool MatchStoreManager::CanBuyTowerUpgrade(const TowerData& kTowerData, int iCurrentLevel) const {
    const std::vector<TowerLevelData>& akLevels = kTowerData.Levels();
    const int iNext = iCurrentLevel + 1;
    if (iNext < 0 || static_cast<std::size_t>(iNext) >= akLevels.size()) return false;
    return m_iCoins >= akLevels[static_cast<std::size_t>(iNext)].Cost();
}

bool MatchStoreManager::CanBuyTowerUpgrade(eTowerType eTower, int iCurrentLevel) const {
    return CanBuyTowerUpgrade(TowerDataManager::GetTower(eTower), iCurrentLevel);
}

bool MatchStoreManager::IsTowerFullyUpgraded(eTowerType eTower, int iCurrentLevel) const {
    const auto iLevels = static_cast<int>(TowerDataManager::GetTower(eTower).Levels().size());
    return iCurrentLevel >= iLevels - 1;
}

int MatchStoreManager::GetTowerUpgradeCost(eTowerType eTower, int iCurrentLevel) const {
    if (IsTowerFullyUpgraded(eTower, iCurrentLevel)) return -1;
    return GetTowerCost(eTower, iCurrentLevel + 1);
}

bool MatchStoreManager::BuyTowerUpgrade(eTowerType eTower, int iCurrentLevel) {
    if (!CanBuyTowerUpgrade(eTower, iCurrentLevel)) return false;
    ChangeCoins(-GetTowerCost(eTower, iCurrentLevel + 1));
    return true;
}

int MatchStoreManager::GetTowerRemoveMoneyBackAmount(eTowerType eTower, int iCurrentLevel) const {
    const std::vector<TowerLevelData>& akLevels = TowerDataManager::GetTower(eTower).Levels();
    long long iSpent = 0;
    for (int i = 0; i <= iCurrentLevel && static_cast<std::size_t>(i) < akLevels.size(); ++i)
        iSpent += akLevels[static_cast<std::size_t>(i)].Cost();
    // Halves go to the even integer, whatever rounding mode the process is in.
    const double fAmount = static_cast<double>(iSpent) * static_cast<double>(m_fMoneyBackPercentage);
    const double fFloor = std::floor(fAmount);
    const double fFrac = fAmount - fFloor;
    double fRounded = fFrac > 0.5 ? fFloor + 1 : fFloor;
    if (fFrac == 0.5) fRounded = std::fmod(fFloor, 2.0) == 0.0 ? fFloor : fFloor + 1;
    return static_cast<int>(fRounded);
}

bool MatchStoreManager::RemoveTower(eTowerType eTower, int iCurrentLevel) {
    ChangeCoins(GetTowerRemoveMoneyBackAmount(eTower, iCurrentLevel));
    return true;
}

}  // namespace duskmere
