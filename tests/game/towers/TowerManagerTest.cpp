/*
 * Checks the tower manager in a loaded match: how its pools fill, what placing, removing and
 * upgrading a tower changes, and how purchases go through the store. A test loads the match first,
 * since that sets up the manager, and then works with the ring's three slots and up to three
 * pooled copies of each unlocked kind. Tests that look at events call Listen before acting, and
 * the handlers append to m_kSeen in firing order. Tests about money first bring the balance to
 * exactly 1000, so that later balances can be written as plain sums.
 */
#include <gtest/gtest.h>

#include "tests/game/towers/TowerMatchFixture.h"

namespace duskmere::test {
namespace {

class TowerManagerTest : public TowerMatch {
protected:
    // Keeps the events in the order they fired, so a test can check both how many came and which
    // tower and slot each one carried.
    struct Seen {
        std::vector<std::pair<BaseTower*, Slot*>> akPlaced, akRemoved;
        std::vector<BaseTower*> akUpgraded;
    };
    // Call it after LoadTowerMatch and before the first action, as earlier events are not
    // recorded. The handlers hold this and are not unsubscribed here, so the fixture has to
    // outlive the last event.
    void Listen() {
        m_kTowers->OnTowerPlaced.Subscribe([this](BaseTower* t, Slot* s) { m_kSeen.akPlaced.push_back({t, s}); });
        m_kTowers->OnTowerRemoved.Subscribe([this](BaseTower* t, Slot* s) { m_kSeen.akRemoved.push_back({t, s}); });
        m_kTowers->OnTowerUpgrade.Subscribe([this](BaseTower* t) { m_kSeen.akUpgraded.push_back(t); });
    }
    Seen m_kSeen;
};

TEST_F(TowerManagerTest, PoolsPerUnlockedKindSizedByTheLevelsSlots) {
    LoadTowerMatch({eTowerType::Base, eTowerType::Missile});
    ASSERT_NE(m_kTowers->PoolOf(eTowerType::Base), nullptr);
    // The size counts copies that are still to be built: right after loading it is 3 although no
    // tower exists yet.
    EXPECT_EQ(m_kTowers->PoolOf(eTowerType::Base)->Size(), 3);
    EXPECT_NE(m_kTowers->PoolOf(eTowerType::Missile), nullptr);
    // Ice was not passed to LoadTowerMatch, and a kind that is not unlocked has no pool at all
    // rather than an empty one.
    EXPECT_EQ(m_kTowers->PoolOf(eTowerType::Ice), nullptr);
    for (const auto& r : m_kTowers->PoolOf(eTowerType::Missile)->Elements()) {
        EXPECT_EQ(r.Get()->TowerType(), eTowerType::Missile);
        EXPECT_EQ(r.Get()->GameplayManager(), m_kGm) << "every pooled tower is initialised";
    }
}

// The pooled copies are not built at load: a placement that finds none free builds the next
// one, in array order, and once the match clock runs the rest come a frame at a time.
TEST_F(TowerManagerTest, PooledCopiesComeAtPlacementOrOnceTheClockRuns) {
    LoadTowerMatch({eTowerType::Base, eTowerType::Missile});
    const calyx::Pool<BaseTower>* base = m_kTowers->PoolOf(eTowerType::Base);
    const calyx::Pool<BaseTower>* missile = m_kTowers->PoolOf(eTowerType::Missile);
    ASSERT_TRUE(base && missile);
    EXPECT_TRUE(base->Elements().empty());
    EXPECT_EQ(base->Pending(), 3);
    // A pending copy counts as available, so placement is allowed before anything has been built.
    EXPECT_TRUE(m_kTowers->CanPlaceTower(eTowerType::Base, SlotAt(0)));

    BaseTower* a = Place(eTowerType::Base, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(base->Elements().size(), 1u);
    EXPECT_EQ(base->Elements()[0].Get(), a);
    EXPECT_EQ(a->GameplayManager(), m_kGm);
    // Given back, it is handed out again before another is built.
    m_kTowers->RemoveTower(a);
    // Slot 1 gets the tower just taken off slot 0. One copy has been built so far, which leaves 3
    // - 1 = 2 pending.
    EXPECT_EQ(Place(eTowerType::Base, 1), a);
    EXPECT_EQ(base->Pending(), 2);
    // With a in use on slot 1 no built copy is free, so this placement builds the second one and
    // pending drops to 1.
    BaseTower* b = Place(eTowerType::Base, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(base->Elements()[1].Get(), b);
    for (int i = 0; i < 10; ++i) m_engine->Step();
    EXPECT_EQ(base->Pending(), 1) << "nothing more is built before the clock runs";

    m_kGm->StartMatch();
    // One Base and three Missile copies are still missing, four in all, so 30 frames leave ample
    // room. The loop ends as soon as both pools are full.
    for (int i = 0; i < 30 && (base->Pending() > 0 || missile->Pending() > 0); ++i) m_engine->Step();
    EXPECT_EQ(base->Pending(), 0);
    EXPECT_EQ(missile->Pending(), 0);
    ASSERT_EQ(base->Elements().size(), 3u);
    ASSERT_EQ(missile->Elements().size(), 3u);
    for (const auto* pool : {base, missile})
        for (const auto& r : pool->Elements()) {
            ASSERT_NE(r.Get(), nullptr);
            EXPECT_EQ(r.Get()->GameplayManager(), m_kGm) << "every pooled tower is initialised";
        }
    // A copy built in the background stays inactive until it is placed.
    EXPECT_FALSE(base->Elements()[2].Get()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(missile->Elements()[0].Get()->TowerType(), eTowerType::Missile);
    // All three are out: the pool has nothing left to give.
    EXPECT_NE(Place(eTowerType::Base, 2), nullptr);
    EXPECT_FALSE(m_kTowers->CanPlaceTower(eTowerType::Base, SlotAt(2)));
}

TEST_F(TowerManagerTest, PlacementAndRemovalKeepCountsKindsSlotsAndEvents) {
    LoadTowerMatch();
    Listen();
    BaseTower* a = Place(eTowerType::Base, 0);
    BaseTower* b = Place(eTowerType::Base, 1);
    BaseTower* c = Place(eTowerType::Ice, 2);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(m_kTowers->ActiveTowers(), (std::vector<BaseTower*>{a, b, c}));
    // The list names each kind once, in order of first placement, even though two Base towers
    // stand.
    EXPECT_EQ(m_kTowers->TowersTypeOnBattlefield(), (std::vector<eTowerType>{eTowerType::Base, eTowerType::Ice}));
    EXPECT_EQ(m_kTowers->TowersOfType(eTowerType::Base), 2);
    // Slot and tower point at each other, and both directions have to change together.
    EXPECT_EQ(SlotAt(1)->Tower(), b);
    EXPECT_EQ(b->Slot(), SlotAt(1));
    EXPECT_EQ(b->Circle(), m_akRings[0]);
    EXPECT_EQ(m_kSeen.akPlaced.size(), 3u);
    EXPECT_EQ(m_kSeen.akPlaced[1], std::make_pair(b, SlotAt(1)));

    m_kTowers->RemoveTower(a);
    // One of the two Base towers is still standing, so the kind stays listed. It goes with the
    // second removal, when its count reaches 0.
    EXPECT_EQ(m_kTowers->TowersTypeOnBattlefield(), (std::vector<eTowerType>{eTowerType::Base, eTowerType::Ice}));
    EXPECT_EQ(SlotAt(0)->Tower(), nullptr);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    m_kTowers->RemoveTower(b);
    EXPECT_EQ(m_kTowers->TowersTypeOnBattlefield(), (std::vector<eTowerType>{eTowerType::Ice}));
    EXPECT_EQ(m_kTowers->ActiveTowers(), (std::vector<BaseTower*>{c}));
    ASSERT_EQ(m_kSeen.akRemoved.size(), 2u);
    // The event still names the slot the tower stood on, so a listener can tell where the gap is.
    EXPECT_EQ(m_kSeen.akRemoved[1], std::make_pair(b, SlotAt(1)));

    m_kTowers->UpgradeTower(c);
    EXPECT_EQ(m_kSeen.akUpgraded, (std::vector<BaseTower*>{c}));
}

TEST_F(TowerManagerTest, QueriesInhibitionAndPausesReachThePlacedTowers) {
    LoadTowerMatch();
    engine::Transform* tProbe = m_engine->CreateGameObject("Probe")->GetTransform();
    tProbe->SetPosition({1, 0, 0});
    // With no tower placed there is no closest one, and the query by kind gives an empty optional
    // rather than an empty list.
    EXPECT_EQ(m_kTowers->ClosestTower(tProbe), nullptr);
    EXPECT_FALSE(m_kTowers->ActiveTowersOfType(eTowerType::Missile).has_value());

    BaseTower* a = Place(eTowerType::Ice, 0);   // at (0,0)
    BaseTower* b = Place(eTowerType::Ice, 1);   // at (10,0)
    BaseTower* c = Place(eTowerType::Base, 2);  // at (-10,0)
    // The probe at (1,0) is 1 unit from a, 9 from b and 11 from c.
    EXPECT_EQ(m_kTowers->ClosestTower(tProbe), a);
    tProbe->SetPosition({0, 10, 0});  // equally far from b and c: the earlier placed
    // From (0,10) a is 10 units away and the other two about 14.1. This call goes through the
    // overload that takes a game object.
    EXPECT_EQ(m_kTowers->ClosestTower(tProbe->GetGameObject()), a);
    tProbe->SetPosition({0, 20, 0});
    // Moves a out of the contest: it is now 40 units from the probe, while b and c are both about
    // 22.4 away, so the order of placement has to decide.
    a->GetTransform()->SetPosition({0, -20, 0});
    EXPECT_EQ(m_kTowers->ClosestTower(tProbe), b) << "b and c tie, b was placed first";
    ASSERT_TRUE(m_kTowers->ActiveTowersOfType(eTowerType::Ice).has_value());
    EXPECT_EQ(m_kTowers->ActiveTowersOfType(eTowerType::Ice)->size(), 2u);

    // Inhibition goes by kind: both Ice towers are hit wherever they stand, and the Base tower
    // keeps working.
    m_kTowers->InhibitTowers(eTowerType::Ice, 2);
    EXPECT_TRUE(a->IsInhibited());
    EXPECT_TRUE(b->IsInhibited());
    EXPECT_FALSE(c->IsInhibited());

    // The pause is given to the match and not to the manager, so a paused animator shows that it
    // was passed on to the placed towers.
    m_kGm->Pause(eGameplayPauses::Pause);
    EXPECT_TRUE(c->m_kAnimator.Get()->IsPaused());
    m_kGm->Resume(eGameplayPauses::Pause);
    EXPECT_FALSE(c->m_kAnimator.Get()->IsPaused());
}

TEST_F(TowerManagerTest, MatchEndTakesEveryTowerOffWithoutEvents) {
    LoadTowerMatch();
    Listen();
    Place(eTowerType::Base, 0);
    Place(eTowerType::Oil, 1);
    m_kGm->GameOver();
    m_engine->Run(2);
    EXPECT_TRUE(m_kTowers->ActiveTowers().empty());
    EXPECT_TRUE(m_kTowers->TowersTypeOnBattlefield().empty());
    EXPECT_EQ(m_kTowers->TowersOfType(eTowerType::Base), 0);
    // The end of a match clears the field without OnTowerRemoved, so a listener cannot count on
    // that event to learn that a tower is gone.
    EXPECT_TRUE(m_kSeen.akRemoved.empty());
    EXPECT_TRUE(m_kTowers->PoolOf(eTowerType::Base)->GetUsedElements().empty());
}

TEST_F(TowerManagerTest, StorePricesUpgradesAndRefundsAPlacedTower) {
    LoadTowerMatch();
    // Earning the difference sets the balance to 1000 whatever the level starts with: from 300 it
    // adds 700, and from 1200 it takes 200 off.
    m_kStore->EarnMoney(1000 - m_kStore->Coins());
    const auto& akLevels = TowerDataManager::GetTower(eTowerType::Base).Levels();
    ASSERT_GE(akLevels.size(), 2u);

    BaseTower* t = m_kTowers->BuyAndPlaceTower(eTowerType::Base, SlotAt(0));
    ASSERT_NE(t, nullptr);
    // Entry 0 holds the purchase price and entry i the price of upgrade i, so a new tower is at
    // upgrade 0 and the loop starts at 1.
    int iSpent = akLevels[0].Cost();
    EXPECT_EQ(m_kStore->Coins(), 1000 - iSpent);
    for (std::size_t i = 1; i < akLevels.size(); ++i) {
        EXPECT_EQ(m_kStore->GetTowerUpgradeCost(t), akLevels[i].Cost());
        ASSERT_TRUE(m_kTowers->BuyAndUpgradeTower(t));
        iSpent += akLevels[i].Cost();
        EXPECT_EQ(t->CurrentUpgrade(), static_cast<int>(i));
        EXPECT_EQ(m_kStore->Coins(), 1000 - iSpent);
    }
    EXPECT_TRUE(m_kStore->IsTowerFullyUpgraded(t));
    // The refusal must leave both the coins and the current upgrade as they were.
    EXPECT_FALSE(m_kTowers->BuyAndUpgradeTower(t)) << "no level past the last";
    EXPECT_EQ(m_kStore->Coins(), 1000 - iSpent);
    EXPECT_EQ(t->CurrentUpgrade(), static_cast<int>(akLevels.size()) - 1);

    // Asked for before the sale, while the tower is still placed. The refund is a share of
    // everything spent, upgrades included, rounded to the nearest coin with halves going up: 125
    // spent at a rate of 0.5 gives 62.5 and so 63.
    const int iRefund = m_kStore->GetTowerRemoveMoneyBackAmount(t);
    EXPECT_EQ(iRefund, static_cast<int>(std::lround(iSpent * m_kStore->MoneyBackPercentage())));
    m_kTowers->SellTower(t);
    EXPECT_EQ(m_kStore->Coins(), 1000 - iSpent + iRefund);
    EXPECT_TRUE(m_kTowers->ActiveTowers().empty());
    EXPECT_EQ(SlotAt(0)->Tower(), nullptr);
}

TEST_F(TowerManagerTest, RefusedPurchasesCostNothing) {
    LoadTowerMatch({eTowerType::Base});
    m_kStore->EarnMoney(1000 - m_kStore->Coins());
    struct Case {
        const char* sName;
        eTowerType eKind;
        int iSlot;
    };
    ASSERT_NE(m_kTowers->BuyAndPlaceTower(eTowerType::Base, SlotAt(0)), nullptr);
    // Read after the first purchase, which is there to occupy slot 0, so its price is already part
    // of the balance that must not change.
    const int iCoins = m_kStore->Coins();
    // Each case has one reason for refusal: slot 1 is free but Ice has no pool, and Base has
    // copies left but slot 0 is taken. The query, the purchase and the plain placement must all
    // agree.
    for (const Case& c : {Case{"kind without a pool", eTowerType::Ice, 1}, Case{"slot taken", eTowerType::Base, 0}}) {
        SCOPED_TRACE(c.sName);
        EXPECT_FALSE(m_kTowers->CanPlaceTower(c.eKind, SlotAt(c.iSlot)));
        EXPECT_EQ(m_kTowers->BuyAndPlaceTower(c.eKind, SlotAt(c.iSlot)), nullptr);
        EXPECT_EQ(m_kTowers->PlaceTower(c.eKind, SlotAt(c.iSlot)), nullptr);
        EXPECT_EQ(m_kStore->Coins(), iCoins);
    }
    EXPECT_EQ(m_kTowers->ActiveTowers().size(), 1u);
    // Not enough coins: nothing placed.
    m_kStore->EarnMoney(-m_kStore->Coins());
    // Slot 1 is free and Base still has copies, so the balance of 0 is the sole reason to refuse.
    EXPECT_EQ(m_kTowers->BuyAndPlaceTower(eTowerType::Base, SlotAt(1)), nullptr);
    EXPECT_EQ(SlotAt(1)->Tower(), nullptr);
}

TEST_F(TowerManagerTest, ControllerWaitsForTheTowerPools) {
    LoadTowerMatch();
    // Loading counts as finished once the pools exist, even though their copies are built later,
    // so the match does not wait for the towers themselves.
    EXPECT_TRUE(m_kTowers->IsLoaded());
    EXPECT_FALSE(m_kGm->IsLoading());
}

}  // namespace
}  // namespace duskmere::test
