#include <gtest/gtest.h>

#include "tests/game/towers/TowerMatchFixture.h"

namespace duskmere::test {
namespace {

class BaseTowerTest : public TowerMatch {
protected:
    void SetUp() override {
        TowerMatch::SetUp();
        m_akBehaviours.push_back({eTowerType::Base, [](engine::GameObject& o) { return o.AddComponent<CountingTower>(); }});
    }
    CountingTower* PlaceCounting(int iSlot = 0) { return static_cast<CountingTower*>(Place(eTowerType::Base, iSlot)); }
    float Period() const { return 1.0f / TowerDataManager::GetTower(eTowerType::Base).ShootFrequency(); }
    int FramesPerPeriod() const { return static_cast<int>(std::lround(Period() * 60.0f)); }
};

TEST_F(BaseTowerTest, NearestTargetTiesGoToTheEarlierSpawnedAndRangeIsStrict) {
    LoadTowerMatch();
    CountingTower* t = PlaceCounting();
    ASSERT_NE(t, nullptr);
    const float fRange = t->ShootDistance();
    struct Case {
        const char* sName;
        std::vector<engine::Vector3> av;  // spawn order
        int iExpected;                    // index of the chosen enemy, -1 none
    };
    const std::vector<Case> akCases = {
        {"tie: earlier spawned wins", {{1, 0, 0}, {0, 1, 0}}, 0},
        {"tie: order reversed", {{0, -1, 0}, {-1, 0, 0}}, 0},
        {"nearer beats earlier", {{1.5f, 0, 0}, {0, 0.5f, 0}}, 1},
        {"exactly at range is out", {{fRange, 0, 0}}, -1},
        {"just inside range is in", {{fRange * 0.999f, 0, 0}}, 0},
    };
    for (const Case& c : akCases) {
        SCOPED_TRACE(c.sName);
        std::vector<BaseEnemy*> ak;
        for (auto v : c.av) ak.push_back(Enemy(v));
        m_engine->Step();
        EXPECT_EQ(t->CurrentTarget(), c.iExpected < 0 ? nullptr : ak[static_cast<std::size_t>(c.iExpected)]);
        m_kTowers->RemoveTower(t);
        for (BaseEnemy* e : ak) e->RemoveEnemy();
        m_engine->Run(3);
        t = PlaceCounting();
    }
}

TEST_F(BaseTowerTest, IdleTowerShootsOnEntryAndItsTimerStandsStillWhileIdle) {
    LoadTowerMatch();
    CountingTower* t = PlaceCounting();
    m_engine->Run(90);
    EXPECT_EQ(t->m_iShots, 0);
    EXPECT_NEAR(t->TimeSinceLastShoot(), 0.0f, 1e-5f) << "an idle tower's timer must not advance";

    Enemy({1, 0, 0});
    m_engine->Step();
    EXPECT_EQ(t->m_iShots, 1) << "first shot in the frame of entry";

    // A second enemy entering while the first is in range waits for the period.
    Enemy({0, 1, 0});
    m_engine->Run(FramesPerPeriod() - 3);
    EXPECT_EQ(t->m_iShots, 1);
    m_engine->Run(4);
    EXPECT_EQ(t->m_iShots, 2);
}

TEST_F(BaseTowerTest, TowerLeftWithoutEnemyWaitsOutThePeriodThenIdlesAndShootsOnReturn) {
    LoadTowerMatch();
    CountingTower* t = PlaceCounting();
    BaseEnemy* e = Enemy({1, 0, 0});
    m_engine->Step();
    ASSERT_EQ(t->m_iShots, 1);
    e->GetTransform()->SetPosition({50, 0, 0});
    m_engine->Run(2 * FramesPerPeriod());
    EXPECT_EQ(t->m_iShots, 1);
    EXPECT_TRUE(t->NoEnemiesInAreaLastFrame());
    EXPECT_LT(t->TimeSinceLastShoot(), 2 / 60.0f) << "the idle timer stays where the last period left it";
    // Back in range: shot in the same frame, whatever the timer.
    e->GetTransform()->SetPosition({1, 0, 0});
    m_engine->Step();
    EXPECT_EQ(t->m_iShots, 2);
}

TEST_F(BaseTowerTest, InhibitionCountsDownOnlyWhileUnpausedAndIsNotExtended) {
    LoadTowerMatch();
    CountingTower* t = PlaceCounting();
    t->Inhibit(2);
    Enemy({1, 0, 0});
    m_engine->Run(60);
    EXPECT_NEAR(t->InhibitionTime(), 1.0f, 0.05f);
    EXPECT_EQ(t->m_iShots, 0) << "an inhibited tower does not shoot";

    t->Inhibit(3);
    EXPECT_NEAR(t->InhibitionTime(), 1.0f, 0.05f) << "a running inhibition is neither extended nor shortened";

    m_kGm->Pause(eGameplayPauses::Pause);
    const float fBefore = t->InhibitionTime();
    m_engine->Run(60);
    EXPECT_FLOAT_EQ(t->InhibitionTime(), fBefore);
    m_kGm->Resume(eGameplayPauses::Pause);

    EXPECT_TRUE(StepUntil([t] { return !t->IsInhibited(); }, 70));
    m_engine->Run(2);
    EXPECT_EQ(t->m_iShots, 1) << "shoots again once the inhibition is over";
}

TEST_F(BaseTowerTest, PooledTowerPlacedAgainStartsIdleWithAFreshTimerAndNoTarget) {
    LoadTowerMatch({eTowerType::Base});
    CountingTower* t = PlaceCounting();
    BaseEnemy* e = Enemy({1, 0, 0});
    m_engine->Run(20);
    ASSERT_EQ(t->CurrentTarget(), e);
    ASSERT_FALSE(t->NoEnemiesInAreaLastFrame());
    ASSERT_GT(t->TimeSinceLastShoot(), 0.0f);
    m_kTowers->RemoveTower(t);
    e->RemoveEnemy();
    m_engine->Step();

    CountingTower* again = PlaceCounting(1);
    ASSERT_EQ(again, t) << "the first free copy of the pool is reused";
    EXPECT_EQ(again->CurrentTarget(), nullptr);
    EXPECT_TRUE(again->NoEnemiesInAreaLastFrame());
    EXPECT_FLOAT_EQ(again->TimeSinceLastShoot(), 0.0f);
    // Idle from the start: an enemy arriving is shot in its first frame.
    Enemy({11, 0, 0});
    const int iShots = again->m_iShots;
    m_engine->Step();
    EXPECT_EQ(again->m_iShots, iShots + 1);
}

TEST_F(BaseTowerTest, BuiltDuringTacticalPauseStartsPausedAndHoldsFire) {
    LoadTowerMatch();
    Enemy({1, 0, 0});
    m_kGm->Pause(eGameplayPauses::Tactic);
    CountingTower* t = PlaceCounting();
    m_engine->Run(30);
    EXPECT_EQ(t->m_iShots, 0);
    m_kGm->Resume(eGameplayPauses::Tactic);
    m_engine->Step();
    EXPECT_EQ(t->m_iShots, 1);
}

TEST_F(BaseTowerTest, UpgradeSwitchesBaseImagesAndRestingSpriteFromTheRingArrays) {
    LoadTowerMatch();
    std::vector<engine::SpritePtr> aoFront, aoRear, aoDome;
    for (int i = 0; i < 3; ++i) {
        aoFront.push_back(engine::MakeSprite("front_" + std::to_string(i)));
        aoRear.push_back(engine::MakeSprite("rear_" + std::to_string(i)));
        aoDome.push_back(engine::MakeSprite("dome_" + std::to_string(i)));
    }
    Slots()->SetSlotTowerTextures(aoFront, aoRear, aoDome);
    BaseTower* t = Place(eTowerType::Base);
    EXPECT_EQ(t->m_rCrackImage.Get()->GetSprite(), aoFront[0]);
    EXPECT_EQ(t->m_rCrackImageRear.Get()->GetSprite(), aoRear[0]);
    EXPECT_TRUE(t->m_rCrackImageRear.Get()->IsEnabled());
    EXPECT_FALSE(t->m_rInhibitDome.Get()->IsEnabled());

    m_kTowers->UpgradeTower(t);
    EXPECT_EQ(t->CurrentUpgrade(), 1);
    EXPECT_EQ(t->m_rCrackImage.Get()->GetSprite(), aoFront[1]);
    EXPECT_EQ(t->m_rCrackImageRear.Get()->GetSprite(), aoRear[1]);
    EXPECT_EQ(t->m_kAnimator.Get()->Target()->GetSprite(), t->m_akAnimationShot[1]->m_asFrames.back());
    EXPECT_FLOAT_EQ(t->ShootDistance(), TowerDataManager::GetTower(eTowerType::Base).Levels()[1].ShootDistance());

    t->Inhibit(1);
    EXPECT_TRUE(t->m_rInhibitDome.Get()->IsEnabled());
    EXPECT_EQ(t->m_rInhibitDome.Get()->GetSprite(), aoDome[1]);
    EXPECT_TRUE(StepUntil([t] { return !t->IsInhibited(); }, 90));
    m_engine->Step();
    EXPECT_FALSE(t->m_rInhibitDome.Get()->IsEnabled());
}

TEST_F(BaseTowerTest, RingWithoutRearImagesHidesTheRearImage) {
    LoadTowerMatch();
    Slots()->SetSlotTowerTextures({engine::MakeSprite("f0")}, {}, {});
    BaseTower* t = Place(eTowerType::Base);
    EXPECT_FALSE(t->m_rCrackImageRear.Get()->IsEnabled());
}

TEST_F(BaseTowerTest, DryProjectilePoolGrowsInsteadOfLosingTheShot) {
    m_akBehaviours.clear();
    m_akBehaviours.push_back({eTowerType::Base, [](engine::GameObject& o) {
                                  auto* t = o.AddComponent<CountingTower>();
                                  t->m_iProjectilePoolSize = 1;
                                  return t;
                              }});
    LoadTowerMatch();
    BaseTower* t = Place(eTowerType::Base);
    ASSERT_EQ(t->ProjectilesPool()->Size(), 1);
    BaseEnemy* e = Enemy({1.5f, 0, 0});
    m_engine->Step();
    ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
    t->Shoot();
    t->Shoot();
    EXPECT_EQ(t->ActiveProjectiles().size(), 3u);
    EXPECT_EQ(t->ExtraProjectiles(), 2);
    SettleProjectiles(t);
    EXPECT_FLOAT_EQ(e->Life(), 1000 - 3 * t->Damage());
    // The grown projectiles are reused rather than made again.
    t->Shoot();
    t->Shoot();
    EXPECT_EQ(t->ExtraProjectiles(), 2);
}

TEST_F(BaseTowerTest, RemovingATowerReturnsEveryProjectileInFlight) {
    LoadTowerMatch();
    BaseTower* t = Place(eTowerType::Base);
    BaseEnemy* e = Enemy({1.7f, 0, 0});
    m_engine->Step();
    t->Shoot();
    ASSERT_EQ(t->ActiveProjectiles().size(), 2u);
    m_kTowers->RemoveTower(t);
    m_engine->Run(5);
    EXPECT_TRUE(t->ProjectilesPool()->GetUsedElements().empty());
    EXPECT_FLOAT_EQ(e->Life(), 1000.0f);
}

}  // namespace
}  // namespace duskmere::test
