// Coins and prices of a match.

#include "game/match/MatchStoreManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/match/MatchFixture.h"

namespace duskmere {
namespace {

// A placed tower as the store sees it.
struct FakeTower {
    eTowerType m_eType;
    int m_iUpgrade;
    eTowerType TowerType() const { return m_eType; }
    int CurrentUpgrade() const { return m_iUpgrade; }
};

class Store : public test::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Base: 25, 30; Power: 25, 40; Ice: 10, 20, 30.
        UseLevels({test::Level()}, {{"Base", {25, 30}}, {"Power", {25, 40}}, {"Ice", {10, 20, 30}}});
        m_kStore = m_engine->CreateGameObject("Store")->AddComponent<MatchStoreManager>();
        m_kStore->OnCoinsChange.Subscribe([this](int i) { m_aiChanges.push_back(i); });
    }
    MatchStoreManager* m_kStore = nullptr;
    std::vector<int> m_aiChanges;
};

TEST_F(Store, RefundIsTheSpentMoneyTimesTheFractionHalvesToEven) {
    m_kStore->SetMoneyBackPercentage(0.5f);
    const FakeTower kBase{eTowerType::Base, 1}, kPower{eTowerType::Power, 1};
    EXPECT_EQ(m_kStore->GetTowerRemoveMoneyBackAmount(&kBase), 28);   // 27.5
    EXPECT_EQ(m_kStore->GetTowerRemoveMoneyBackAmount(&kPower), 32);  // 32.5
    EXPECT_TRUE(m_kStore->RemoveTower(&kPower));
    EXPECT_EQ(m_kStore->Coins(), 32);
    m_kStore->SetMoneyBackPercentage(1.0f);
    EXPECT_EQ(m_kStore->GetTowerRemoveMoneyBackAmount(&kBase), 55);
    const FakeTower* kNone = nullptr;
    EXPECT_TRUE(m_kStore->RemoveTower(kNone));
    EXPECT_EQ(m_aiChanges, (std::vector<int>{32}));
}

TEST_F(Store, BuyingWithExactlyThePriceLeavesNothingAndTooLittleChangesNothing) {
    m_kStore->SetAvailableTowers({eTowerType::Base});
    m_kStore->EarnMoney(24);
    EXPECT_FALSE(m_kStore->CanBuyTower(eTowerType::Base));
    EXPECT_FALSE(m_kStore->BuyTower(eTowerType::Base));
    m_kStore->EarnMoney(1);
    EXPECT_TRUE(m_kStore->CanBuyTower(eTowerType::Base));
    EXPECT_FALSE(m_kStore->CanBuyTower(eTowerType::Power));  // not available, though affordable
    EXPECT_TRUE(m_kStore->BuyTower(eTowerType::Base));
    EXPECT_EQ(m_kStore->Coins(), 0);
    EXPECT_EQ(m_aiChanges, (std::vector<int>{24, 1, -25}));
}

TEST_F(Store, UpgradesUpToTheLastLevel) {
    m_kStore->EarnMoney(100);
    FakeTower kIce{eTowerType::Ice, 0};
    EXPECT_EQ(m_kStore->GetTowerUpgradeCost(&kIce), 20);
    EXPECT_TRUE(m_kStore->BuyTowerUpgrade(&kIce));
    kIce.m_iUpgrade = 1;
    EXPECT_EQ(m_kStore->GetTowerUpgradeCost(&kIce), 30);
    EXPECT_FALSE(m_kStore->IsTowerFullyUpgraded(&kIce));
    EXPECT_TRUE(m_kStore->BuyTowerUpgrade(&kIce));
    kIce.m_iUpgrade = 2;
    EXPECT_TRUE(m_kStore->IsTowerFullyUpgraded(&kIce));
    EXPECT_EQ(m_kStore->GetTowerUpgradeCost(&kIce), -1);
    EXPECT_FALSE(m_kStore->CanBuyTowerUpgrade(&kIce));
    EXPECT_FALSE(m_kStore->BuyTowerUpgrade(&kIce));
    EXPECT_EQ(m_kStore->Coins(), 50);
    EXPECT_EQ(m_aiChanges, (std::vector<int>{100, -20, -30}));

    // Not enough coins for the next level.
    FakeTower kPower{eTowerType::Power, 0};
    m_kStore->BuyTower(eTowerType::Power);  // 25 left
    EXPECT_FALSE(m_kStore->CanBuyTowerUpgrade(&kPower));
    EXPECT_FALSE(m_kStore->BuyTowerUpgrade(&kPower));
    EXPECT_EQ(m_kStore->Coins(), 25);
}

TEST_F(Store, AvailabilityFollowsTheLastListGiven) {
    m_kStore->SetAvailableTowers({eTowerType::Zapper, eTowerType::Base});
    EXPECT_EQ(m_kStore->AvailableTowers(), (std::vector<eTowerType>{eTowerType::Zapper, eTowerType::Base}));
    EXPECT_TRUE(m_kStore->IsTowerAvailable(eTowerType::Zapper));
    m_kStore->SetAvailableTowers({eTowerType::Ice});
    EXPECT_FALSE(m_kStore->IsTowerAvailable(eTowerType::Zapper));
    EXPECT_FALSE(m_kStore->IsTowerAvailable(eTowerType::Base));
    EXPECT_TRUE(m_kStore->IsTowerAvailable(eTowerType::Ice));
    EXPECT_FALSE(m_kStore->IsTowerAvailable(eTowerType::INVALID));
    EXPECT_FALSE(m_kStore->IsTowerAvailable(eTowerType::COUNT));
}

}  // namespace
}  // namespace duskmere
