// Each tower kind against a few enemies standing still: who it aims at, and what its shot,
// beam, wave or chain does to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/towers/LaserTower.h"
#include "game/towers/Projectile.h"
#include "game/towers/RadianTower.h"
#include "game/towers/ZapperTower.h"
#include "tests/game/towers/TowerKindsFixture.h"

namespace duskmere::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class TowerKinds : public TowerKindsMatch {
protected:
    void SetUp() override {
        TowerKindsMatch::SetUp();
        LoadKindsMatch();
    }
    static float Lost(const BaseEnemy* e) { return e->MaxLife() - e->Life(); }
};

// ---------------------------------------------------------------- target rules

enum class Status { None, Ahead, Both };

struct TargetCase {
    eTowerType eTower;
    Status eStatus;   // which enemies carry the status the kind avoids (frozen for ice, slowed for bubble)
    bool bExpectAhead;  // the more advanced enemy, or the one nearer the tower
};

class TargetRule : public TowerKinds, public ::testing::WithParamInterface<TargetCase> {};

// The tower stands at (3,0). "Ahead" is nearer the centre but farther from the tower than
// "near", so the nearest rule and the most-advanced rule pick different enemies.
TEST_P(TargetRule, PicksByItsRuleAndPreference) {
    const TargetCase& c = GetParam();
    ASSERT_GT(Level0(c.eTower).ShootDistance(), 1.5f);
    BaseTower* t = Tower(c.eTower, {3, 0, 0});
    BaseEnemy* kNear = Stand(eEnemyType::HalfStep, {3.5f, 0.5f, 0});
    BaseEnemy* kAhead = Stand(eEnemyType::HalfStep, {1.6f, 0, 0});
    auto mark = [&](BaseEnemy* e) {
        if (c.eTower == eTowerType::Ice) e->ApplyFreeze(10);
        if (c.eTower == eTowerType::Bubble) e->ApplySlowdown(10, 1, 0.5f);
    };
    if (c.eStatus != Status::None) mark(kAhead);
    if (c.eStatus == Status::Both) mark(kNear);
    m_engine->Step();
    EXPECT_EQ(t->CurrentTarget(), c.bExpectAhead ? kAhead : kNear);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TargetRule,
    ::testing::Values(TargetCase{eTowerType::Base, Status::None, false},
                      TargetCase{eTowerType::Missile, Status::None, false},
                      TargetCase{eTowerType::Laser, Status::None, false},
                      TargetCase{eTowerType::Oil, Status::None, true},
                      TargetCase{eTowerType::Zapper, Status::None, true},
                      TargetCase{eTowerType::Ice, Status::None, true},
                      TargetCase{eTowerType::Ice, Status::Ahead, false},  // the unfrozen one, though behind
                      TargetCase{eTowerType::Ice, Status::Both, true},
                      TargetCase{eTowerType::Bubble, Status::None, true},
                      TargetCase{eTowerType::Bubble, Status::Ahead, false},
                      TargetCase{eTowerType::Bubble, Status::Both, true}));

TEST_F(TowerKinds, OilWithOnlyFlyersInRangeHoldsFireForAPeriod) {
    BaseTower* t = Tower(eTowerType::Oil, {3, 0, 0});
    Stand(kFlyingKind, {2.5f, 0, 0});
    m_engine->Step();
    EXPECT_EQ(t->CurrentTarget(), nullptr);
    EXPECT_TRUE(t->ActiveProjectiles().empty());
    // Engaged all the same: a walker arriving next frame waits for the period.
    EXPECT_FALSE(t->NoEnemiesInAreaLastFrame());
    Stand(eEnemyType::HalfStep, {2.5f, 0.2f, 0});
    m_engine->Step();
    EXPECT_TRUE(t->ActiveProjectiles().empty());
    StepFrames(Frames(1.0f / TowerDataManager::GetTower(eTowerType::Oil).ShootFrequency()));
    EXPECT_EQ(t->ActiveProjectiles().size(), 1u);
}

// ---------------------------------------------------------------- ice and bubble shots

TEST_F(TowerKinds, IceShotFreezesWithoutDamageAndNeverShortensALongerFreeze) {
    const float fEoT = Level0(eTowerType::Ice).EoTDuration();
    Tower(eTowerType::Ice, {3, 0, 0});
    BaseEnemy* e = Stand(eEnemyType::HalfStep, {2.5f, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return e->IsFrozen(); }, 120));
    EXPECT_NEAR(e->FreezeDuration(), fEoT, kDt);
    EXPECT_EQ(e->Life(), e->MaxLife());

    BaseEnemy* kLong = Stand(eEnemyType::HalfStep, {3.5f, 0, 0});
    Tower(eTowerType::Ice, {4, 0, 0});
    kLong->ApplyFreeze(fEoT + 5);
    StepFrames(120);  // the second tower's shot has landed on it
    EXPECT_NEAR(kLong->FreezeDuration(), fEoT + 5 - 121 * kDt, 2 * kDt);
}

TEST_F(TowerKinds, BubbleShotReplacesOnlyAWeakerShorterSlowdownAndHitsAtOnce) {
    const TowerLevelData& d = Level0(eTowerType::Bubble);
    Tower(eTowerType::Bubble, {3, 0, 0});
    BaseEnemy* kWeak = Stand(eEnemyType::BigFoot, {2.5f, 0, 0});
    kWeak->ApplySlowdown(0.05f, 1, 0.9f);
    ASSERT_TRUE(StepUntil([&] { return kWeak->SlowdownDuration() > 1.0f; }, 120));
    EXPECT_FLOAT_EQ(kWeak->SlowdownFactor(), d.SlowDownFactor());
    EXPECT_FLOAT_EQ(kWeak->SlowdownDamage(), d.Damage());
    // The hit goes through the armour; beyond it only a few frames of burn.
    EXPECT_NEAR(Lost(kWeak), std::max(d.Damage() - kWeak->Barrier(), 0.0f), 0.15f);

    // A slowdown running longer than the shot's is left alone, however weak the shot's.
    BaseEnemy* kLong = Stand(eEnemyType::BigFoot, {4.5f, 0, 0});
    Tower(eTowerType::Bubble, {5, 0, 0});
    kLong->ApplySlowdown(d.EoTDuration() + 5, 0.5f, 0.1f);
    StepFrames(120);
    EXPECT_FLOAT_EQ(kLong->SlowdownFactor(), 0.1f);
    EXPECT_GT(kLong->SlowdownDuration(), d.EoTDuration() + 2);
}

// ---------------------------------------------------------------- missile and oil

TEST_F(TowerKinds, MissileBlastFallsOffByItsCurveAndStopsAtTheRadius) {
    const TowerLevelData& d = Level0(eTowerType::Missile);
    const float R = d.AoERadius();
    // The blast goes off within one frame's flight of the aim point (4 / 60 units here).
    BaseTower* t = Tower(eTowerType::Missile, {1, 0, 0});
    auto* kMold = dynamic_cast<MissileProjectile*>(t->m_kPorjectileMold.Get());
    ASSERT_NE(kMold, nullptr);
    const engine::Vector3 P{2.5f, 0, 0};
    // BigFoot carries armour, so the loss is the blast's share less the armour.
    std::vector<BaseEnemy*> ak = {Stand(eEnemyType::BigFoot, P),
                                  Stand(eEnemyType::BigFoot, P + engine::Vector3{0.3f * R, 0, 0}),
                                  Stand(eEnemyType::BigFoot, P + engine::Vector3{0.7f * R, 0, 0}),
                                  Stand(eEnemyType::BigFoot, P + engine::Vector3{R + 0.15f, 0, 0})};
    ASSERT_TRUE(StepUntil([&] { return ak[0]->Life() < ak[0]->MaxLife(); }, 240));
    // The missile stays at its blast point until the blast effect is over.
    ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
    const engine::Vector3 vBlast = t->ActiveProjectiles()[0]->GetTransform()->Position();
    int iHit = 0;
    for (BaseEnemy* e : ak) {
        const float fDistance = (e->GetTransform()->Position() - vBlast).Magnitude();
        const float fExpected =
            fDistance < R ? std::max(d.Damage() * kMold->m_oRatioDamage.Evaluate(fDistance / R) - e->Barrier(), 0.0f)
                          : 0.0f;
        EXPECT_NEAR(Lost(e), fExpected, 1e-3f) << "at " << fDistance;
        iHit += Lost(e) > 0;
    }
    EXPECT_EQ(iHit, 3);
    EXPECT_EQ(Lost(ak[3]), 0);
}

TEST_F(TowerKinds, OilPuddleBurnsWalkersForItsDurationAndNeverFlyers) {
    const TowerLevelData& d = Level0(eTowerType::Oil);
    BaseTower* t = Tower(eTowerType::Oil, {3, 0, 0});
    const engine::Vector3 P{2.2f, 0, 0};
    BaseEnemy* kWalker = Stand(eEnemyType::HalfStep, P);
    // Armour of at least Damage × dt per frame: each frame's burn is absorbed.
    BaseEnemy* kArmoured = Stand(eEnemyType::BigFoot, P + engine::Vector3{0.1f, 0.1f, 0});
    BaseEnemy* kFlyer = Stand(kFlyingKind, P + engine::Vector3{-0.1f, 0, 0});
    ASSERT_GE(kArmoured->Barrier(), d.Damage() * kDt);
    ASSERT_TRUE(StepUntil([&] { return kWalker->Life() < kWalker->MaxLife(); }, 240));
    // One puddle only: the tower stands idle while it burns.
    t->Inhibit(100);
    StepFrames(Frames(d.EoTDuration()) + 30);
    EXPECT_TRUE(t->ActiveProjectiles().empty() || t->ActiveProjectiles()[0]->Stopping());
    EXPECT_NEAR(Lost(kWalker), std::min(kWalker->MaxLife(), d.Damage() * d.EoTDuration()), 2 * d.Damage() * kDt);
    EXPECT_EQ(Lost(kArmoured), 0);
    EXPECT_EQ(Lost(kFlyer), 0);
}

// ---------------------------------------------------------------- laser

TEST_F(TowerKinds, LaserHitsOnceThroughArmourAtTheEndOfItsBeam) {
    auto* t = dynamic_cast<LaserTower*>(Tower(eTowerType::Laser, {3, 0, 0}));
    ASSERT_NE(t, nullptr);
    const float fDamage = Level0(eTowerType::Laser).Damage();
    BaseEnemy* e = Stand(eEnemyType::HeavyFoot, {2, 0, 0});
    ASSERT_GT(e->MaxLife(), fDamage);
    m_engine->Step();
    ASSERT_TRUE(t->IsBeamRunning());
    engine::GameObject* oBeam = t->m_oLaserBeam.Get();
    ASSERT_NE(oBeam, nullptr);
    EXPECT_TRUE(oBeam->ActiveSelf());
    StepFrames(Frames(t->m_fLaserHitTime) + 1);
    // Stretched to 1.5 times the distance once the beam has reached out.
    const float fLength = (e->HitTarget()->Position() - oBeam->GetTransform()->Position()).Magnitude();
    EXPECT_NEAR(oBeam->GetTransform()->LocalScale().x, 1.5f * fLength, 1e-3f);

    StepFrames(Frames(t->m_fLaserTime) - Frames(t->m_fLaserHitTime) - 4);
    EXPECT_EQ(Lost(e), 0);
    StepFrames(6);
    EXPECT_FLOAT_EQ(Lost(e), fDamage);
    EXPECT_FALSE(oBeam->ActiveSelf());
    EXPECT_FALSE(t->IsBeamRunning());
}

TEST_F(TowerKinds, PauseFreezesTheBeamCountdownButKeepsItDrawn) {
    auto* t = dynamic_cast<LaserTower*>(Tower(eTowerType::Laser, {3, 0, 0}));
    ASSERT_NE(t, nullptr);
    BaseEnemy* e = Stand(eEnemyType::HeavyFoot, {2, 0, 0});
    StepFrames(10);
    const float fLeft = t->LaserTime();
    PauseMatch(eGameplayPauses::Pause);
    StepFrames(120);
    EXPECT_FLOAT_EQ(t->LaserTime(), fLeft);
    EXPECT_TRUE(t->m_oLaserBeam->ActiveSelf());
    EXPECT_EQ(Lost(e), 0);
    ResumeMatch(eGameplayPauses::Pause);
    StepFrames(Frames(fLeft) + 2);
    EXPECT_GT(Lost(e), 0);
}

// ---------------------------------------------------------------- wave

struct WaveCase {
    float fDistance;  // as a fraction of the range
};

class WaveRing : public TowerKinds, public ::testing::WithParamInterface<WaveCase> {};

// The ring grows linearly from 0.4 to 1 of the range over the expansion time; an enemy at
// fraction f is inside it for the part of the growth after the ring passes f.
TEST_P(WaveRing, DamagesForTheTimeSpentInsideTheRingThroughArmour) {
    const float f = GetParam().fDistance;
    const TowerLevelData& d = Level0(eTowerType::Wave);
    auto* t = dynamic_cast<RadianTower*>(Tower(eTowerType::Wave, {3, 0, 0}));
    ASSERT_NE(t, nullptr);
    // A trigger inside the range from the start, and the probe, armoured above a frame's share.
    Stand(eEnemyType::HeavyFoot, {3, 0.1f, 0});
    BaseEnemy* e = Stand(eEnemyType::HeavyFoot, {3 + f * d.ShootDistance(), 0, 0});
    ASSERT_GT(e->Barrier(), d.Damage() * kDt);
    m_engine->Step();
    ASSERT_TRUE(t->PlayingAnim());
    const float T = t->m_fWaveExpansionTime;
    const float fInside = f < 0.4f ? T : T * (1.0f - (f - 0.4f) / 0.6f);
    // Not yet reached just before the ring passes it.
    if (f > 0.45f) {
        StepFrames(Frames(T - fInside) - 3);
        EXPECT_EQ(Lost(e), 0);
    }
    ASSERT_TRUE(StepUntil([&] { return !t->PlayingAnim(); }, Frames(T) + 10));
    EXPECT_NEAR(Lost(e), d.Damage() * fInside, 3 * d.Damage() * kDt);
}

INSTANTIATE_TEST_SUITE_P(Distances, WaveRing,
                         ::testing::Values(WaveCase{0.2f}, WaveCase{0.5f}, WaveCase{0.75f}, WaveCase{0.95f}));

TEST_F(TowerKinds, WaveStandsStillThroughAPauseAndRunsFasterUnderFastForward) {
    auto* t = dynamic_cast<RadianTower*>(Tower(eTowerType::Wave, {3, 0, 0}));
    ASSERT_NE(t, nullptr);
    BaseEnemy* e = Stand(eEnemyType::HeavyFoot, {3, 0.1f, 0});
    StepFrames(20);
    const float fRatio = t->CurrentRatio();
    const float fLost = Lost(e);
    PauseMatch(eGameplayPauses::Rotation);
    StepFrames(60);
    EXPECT_FLOAT_EQ(t->CurrentRatio(), fRatio);
    EXPECT_FLOAT_EQ(Lost(e), fLost);
    EXPECT_TRUE(t->PlayingAnim());
    ResumeMatch(eGameplayPauses::Rotation);
    ASSERT_TRUE(StepUntil([&] { return !t->PlayingAnim(); }, 200));
    EXPECT_FALSE(t->m_tWaveVFX->GetGameObject()->ActiveSelf());

    // The next wave at four times the speed grows in a quarter of the frames.
    m_engine->Time().SetTimeScale(4);
    ASSERT_TRUE(StepUntil([&] { return t->PlayingAnim(); }, 400));
    int iFrames = 0;
    while (t->PlayingAnim() && iFrames < 200) {
        m_engine->Step();
        ++iFrames;
    }
    EXPECT_NEAR(iFrames, Frames(t->m_fWaveExpansionTime) / 4, 2);
}

// ---------------------------------------------------------------- zapper

TEST_F(TowerKinds, ZapperChainsUpToItsLengthWithoutRevisitingAndMultipliesOnFlyers) {
    const TowerLevelData& d = Level0(eTowerType::Zapper);
    ASSERT_EQ(d.MaxChainLength(), 3);
    ASSERT_GT(d.ChainAttackDistance(), 1.0f);
    ASSERT_LT(d.ChainAttackDistance(), 2.0f);
    auto* t = dynamic_cast<ZapperTower*>(Tower(eTowerType::Zapper, {2.5f, 1, 0}));
    ASSERT_NE(t, nullptr);
    // A row one unit apart: the first link's nearest other is the second, whose nearest not
    // yet hit is the third (the first lies as near but is in the chain). The flyer, ranked
    // by its straight way to Bodrin, is the most advanced and so the first link.
    BaseEnemy* e1 = Stand(kToughFlyingKind, {1, 0, 0});
    BaseEnemy* e2 = Stand(eEnemyType::BigFoot, {2, 0, 0});
    BaseEnemy* e3 = Stand(eEnemyType::InhibitorBoss, {3, 0, 0});
    BaseEnemy* e4 = Stand(eEnemyType::HalfStep, {4, 0, 0});
    m_engine->Step();
    ASSERT_EQ(t->EnemiesInRay().size(), 3u);
    EXPECT_EQ(t->EnemiesInRay()[0].Get(), e1);
    EXPECT_EQ(t->EnemiesInRay()[1].Get(), e2);
    EXPECT_EQ(t->EnemiesInRay()[2].Get(), e3);
    const float D = d.Damage();
    const float M = d.FlyingDmgMultiplier();
    EXPECT_FLOAT_EQ(Lost(e1), std::max(D * M - e1->Barrier(), 0.0f));
    EXPECT_FLOAT_EQ(Lost(e2), std::max(D - e2->Barrier(), 0.0f));
    EXPECT_FLOAT_EQ(Lost(e3), std::max(D * M - e3->Barrier(), 0.0f));
    EXPECT_EQ(Lost(e4), 0);

    // One ray per link while the first ray plays; then the chain is over.
    const auto& akRays = t->LightRays();
    ASSERT_GE(akRays.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(akRays[i]->GetGameObject()->ActiveSelf()) << i;
    ASSERT_TRUE(StepUntil([&] { return t->EnemiesInRay().empty(); }, 60));
    for (const auto& r : akRays) EXPECT_FALSE(r->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace duskmere::test
