// The target rules of the kinds that aim at the most advanced enemy, the oil scan and the
// zapper chain, on enemies standing still at chosen places.

#include <gtest/gtest.h>

#include <vector>

#include "game/towers/TowerTargeting.h"
#include "tests/game/towers/TowerKindsFixture.h"

namespace duskmere::test {
namespace {

class TowerTargeting : public TowerKindsMatch {
protected:
    void SetUp() override {
        TowerKindsMatch::SetUp();
        LoadKindsMatch();
    }
};

TEST_F(TowerTargeting, MostAdvancedIsTheOneClosestToTheCentreAndTheEarlierOnTies) {
    BaseEnemy* a = Stand(eEnemyType::HalfStep, {3, 0, 0});
    BaseEnemy* b = Stand(eEnemyType::HalfStep, {0, 2, 0});
    BaseEnemy* c = Stand(eEnemyType::HalfStep, {-2, 0, 0});
    EXPECT_EQ(targeting::MostAdvanced(std::vector<BaseEnemy*>{a, b, c}), b);
    EXPECT_EQ(targeting::MostAdvanced(std::vector<BaseEnemy*>{a, c, b}), c);
    EXPECT_EQ(targeting::MostAdvanced(std::vector<BaseEnemy*>{}), nullptr);
}

TEST_F(TowerTargeting, PreferenceFallsBackToAllWhenEveryOneIsAvoided) {
    BaseEnemy* kAhead = Stand(eEnemyType::HalfStep, {1, 0, 0});
    BaseEnemy* kBehind = Stand(eEnemyType::HalfStep, {4, 0, 0});
    const std::vector<BaseEnemy*> ak{kBehind, kAhead};
    auto frozen = [](const BaseEnemy& e) { return e.IsFrozen(); };
    kAhead->ApplyFreeze(5);
    EXPECT_EQ(targeting::MostAdvancedPreferring(ak, frozen), kBehind);
    kBehind->ApplyFreeze(5);
    EXPECT_EQ(targeting::MostAdvancedPreferring(ak, frozen), kAhead);
}

// 'W' walks, 'F' flies, 'I' is the inhibitor boss; the list is in spawn order, and an enemy's
// place in the string is also its rank from the back (later letters stand nearer the centre).
struct OilCase {
    const char* sEnemies;
    int iExpected;  // index into sEnemies, -1 for none
};

class OilScanCases : public TowerTargeting, public ::testing::WithParamInterface<OilCase> {};

TEST_P(OilScanCases, TargetsTheMostAdvancedWalkerBeforeTheScanEnds) {
    const OilCase& c = GetParam();
    std::vector<BaseEnemy*> ak;
    const std::string s = c.sEnemies;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const eEnemyType e = s[i] == 'F' ? kFlyingKind : s[i] == 'I' ? eEnemyType::InhibitorBoss : eEnemyType::HalfStep;
        ak.push_back(Stand(e, {8.0f - static_cast<float>(i), 0, 0}));
    }
    BaseEnemy* kExpected = c.iExpected < 0 ? nullptr : ak[static_cast<std::size_t>(c.iExpected)];
    EXPECT_EQ(targeting::OilScan(ak), kExpected) << s;
}

INSTANTIATE_TEST_SUITE_P(Scan, OilScanCases,
                         ::testing::Values(OilCase{"", -1}, OilCase{"W", 0}, OilCase{"F", -1}, OilCase{"WWW", 2},
                                           OilCase{"FWW", 2},    // a flying first enemy is passed over
                                           OilCase{"WWFW", 1},   // a flyer later ends the scan
                                           OilCase{"WIW", 0},    // so does the inhibitor boss
                                           OilCase{"IWW", 2},    // which counts when first: it walks
                                           OilCase{"FF", -1}));

TEST_F(TowerTargeting, ChainLinksTheNearestNotYetHitWithinReachUpToItsLength) {
    // A row one unit apart. Each link reaches out from the last one, not from the first: from
    // e1 the tie between e0 and e2 goes to the earlier spawned e0, and e2 is out of e0's reach.
    BaseEnemy* e0 = Stand(eEnemyType::HalfStep, {0, 0, 0});
    BaseEnemy* e1 = Stand(eEnemyType::HalfStep, {1, 0, 0});
    BaseEnemy* e2 = Stand(eEnemyType::HalfStep, {2, 0, 0});
    BaseEnemy* e3 = Stand(eEnemyType::HalfStep, {3, 0, 0});
    Stand(eEnemyType::HalfStep, {10, 0, 0});
    EXPECT_EQ(targeting::Chain(*m_kEnemies, e1, 3, 1.5f), (std::vector<BaseEnemy*>{e1, e0}));
    EXPECT_EQ(targeting::Chain(*m_kEnemies, e0, 3, 1.5f), (std::vector<BaseEnemy*>{e0, e1, e2}));
    EXPECT_EQ(targeting::Chain(*m_kEnemies, e0, 10, 1.5f), (std::vector<BaseEnemy*>{e0, e1, e2, e3}));
    // Reach is strict: links exactly one unit apart do not join at 1.
    EXPECT_EQ(targeting::Chain(*m_kEnemies, e0, 10, 1.0f), (std::vector<BaseEnemy*>{e0}));
    EXPECT_EQ(targeting::Chain(*m_kEnemies, e0, 0, 1.5f), (std::vector<BaseEnemy*>{}));
    e1->Hit(1e6f, true);
    EXPECT_EQ(targeting::Chain(*m_kEnemies, e0, 10, 1.5f), (std::vector<BaseEnemy*>{e0}));
}

TEST_F(TowerTargeting, FlyingMultiplierGoesToFlyersAndTheInhibitorBoss) {
    EXPECT_FALSE(targeting::TakesFlyingMultiplier(*Stand(eEnemyType::HalfStep, {1, 0, 0})));
    EXPECT_TRUE(targeting::TakesFlyingMultiplier(*Stand(kFlyingKind, {1, 0, 0})));
    EXPECT_TRUE(targeting::TakesFlyingMultiplier(*Stand(eEnemyType::InhibitorBoss, {1, 0, 0})));
}

}  // namespace
}  // namespace duskmere::test
