// One enemy's road (spawn path, rings, centre), hits through armour, death and arrival
// payments, and the status effects with their replacement and pause rules.

#include "game/enemies/BaseEnemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere {
namespace {

using engine::Vector3;

class Enemy : public test::EnemyMatch {
protected:
    void Start(int iRings, std::vector<nlohmann::json> akSpawns = {test::Spawn("HalfStep", 0)}) {
        // The waves are there to give the kinds pools; the tests spawn by hand.
        LoadMatch(test::EnemyLevel(iRings, {test::Wave(1000, akSpawns)}));
    }
    void StartMatch() { m_kGm->StartMatch(); }
};

TEST_F(Enemy, WalksOntoEachWaypointExactlyAndAdvancesTarget) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    WaypointPath at = Path({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 50}});
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPath(at, nullptr, eEnemyType::HalfStep);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTransform()->Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(e->TargetPathID(), 1);
    EXPECT_EQ(e->Speed(), Data(eEnemyType::HalfStep).Speed());
    EXPECT_EQ(e->Life(), Data(eEnemyType::HalfStep).Life());

    const float fStep = e->Speed() / 60.0f;
    // Each waypoint is reached exactly (no overshoot), in the frame the distance runs out.
    for (int iTarget = 1; iTarget <= 2; ++iTarget) {
        const Vector3 vTarget = at[static_cast<std::size_t>(iTarget)]->Position();
        int iFrames = 0;
        while (e->TargetPathID() == iTarget && iFrames < 1000) {
            const float fBefore = Vector3::Distance(e->GetTransform()->Position(), vTarget);
            m_engine->Step();
            ++iFrames;
            if (e->TargetPathID() == iTarget) {
                EXPECT_NEAR(Vector3::Distance(e->GetTransform()->Position(), vTarget), fBefore - fStep, 1e-4f);
            }
        }
        EXPECT_EQ(e->GetTransform()->Position(), vTarget);
        EXPECT_EQ(e->TargetPathID(), iTarget + 1);
    }
    // Walking toward (1,2,0) the sprite was not mirrored; direction is a unit vector.
    EXPECT_NEAR(e->Direction().Magnitude(), 1.0f, 1e-5f);
}

TEST_F(Enemy, SpawnAtTheLastWaypointEntersTheOuterRingAtOnce) {
    Start(2);
    ASSERT_FALSE(HasFatalFailure());
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPath(m_kPoint->Path(), nullptr, eEnemyType::HalfStep);
    e->Spawn(m_kPoint->Path(), nullptr, 1);
    EXPECT_EQ(e->TargetPathID(), 1);
    EXPECT_EQ(e->CurrentCircle(), nullptr);
    m_engine->Step();
    EXPECT_EQ(e->CurrentCircle(), m_akRings[1]);
    EXPECT_EQ(e->GetTransform()->Parent(), m_akRings[1]->GetTransform());
    EXPECT_EQ(e->Path().front()->Position(), (Vector3{6, 0, 0}));
}

// The whole road on both board shapes: the last list of the innermost ring ends at the centre,
// which costs the kind's damage, pays nothing and never calls the death callback.
TEST_F(Enemy, RoadToTheCentreCostsLivesAndPaysNothing) {
    for (int iRings : {1, 2}) {
        SCOPED_TRACE(iRings);
        TearDown();
        SetUp();
        Start(iRings);
        ASSERT_FALSE(HasFatalFailure());
        StartMatch();
        const int iLives = m_kGm->Lives();
        const int iCoins = m_kStore->Coins();
        engine::LogCapture log;
        BaseEnemy* e = m_kEnemies->SpawnEnemyOnPoint(*m_kPoint, eEnemyType::HalfStep);
        std::vector<int> aiRings;
        ASSERT_TRUE(StepUntil([&] {
            const int i = e->CurrentCircle() ? e->CurrentCircle()->CircleIndex() : 0;
            if (aiRings.empty() || aiRings.back() != i) aiRings.push_back(i);
            return e->IsDead();
        }));
        EXPECT_EQ(aiRings, iRings == 2 ? (std::vector<int>{0, 2, 1, 0}) : (std::vector<int>{0, 1, 0}));
        EXPECT_EQ(e->GetTransform()->Position(), (Vector3{1, 0, 0}));
        EXPECT_EQ(m_kGm->Lives(), iLives - Data(eEnemyType::HalfStep).Damage());
        EXPECT_EQ(m_kStore->Coins(), iCoins);
        EXPECT_TRUE(log.Contains("BaseEnemy : CenterReached()"));
        // Listed (and skipped by queries) until its fade ends, then parked in the pool.
        EXPECT_EQ(m_kEnemies->ActiveEnemies().size(), 1u);
        EXPECT_EQ(m_kEnemies->GetNearestEnemy({1, 0, 0}, 100), nullptr);
        ASSERT_TRUE(StepUntil([&] { return m_kEnemies->ActiveEnemies().empty(); }, 60));
        EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
        EXPECT_EQ(e->GetTransform()->Parent(), m_kEnemies->GetTransform());
        EXPECT_EQ(m_kStore->Coins(), iCoins);
    }
}

TEST_F(Enemy, TurningTheInnerRingReroutesAnEnemyLeavingTheOuterRing) {
    Start(2);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPoint(*m_kPoint, eEnemyType::HalfStep);
    ASSERT_TRUE(StepUntil([&] { return e->CurrentCircle() == m_akRings[1]; }));
    // A quarter turn brings element B's entry (0,4) to (4,0), where the outer list ends.
    m_akRings[0]->GetTransform()->SetLocalRotation(engine::Quaternion::AngleAxis(-90, {0, 0, 1}));
    ASSERT_TRUE(StepUntil([&] { return e->CurrentCircle() == m_akRings[0]; }));
    PathElement* kB = m_akRings[0]->PathElements()[1].Get();
    EXPECT_EQ(e->Path().front().Get(), kB->Path().front().Get());
    EXPECT_EQ(e->GetTransform()->Parent(), m_akRings[0]->GetTransform());
    // It turns with the ring from now on.
    const Vector3 vBefore = e->GetTransform()->LocalPosition();
    m_akRings[0]->GetTransform()->SetLocalRotation(engine::Quaternion::AngleAxis(0, {0, 0, 1}));
    EXPECT_EQ(e->GetTransform()->LocalPosition(), vBefore);
    EXPECT_NEAR(e->GetTransform()->Position().x, 0.0f, 1e-3f);
}

TEST_F(Enemy, WithoutTurningTheEnemyTakesTheNearestInnerElement) {
    Start(2);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPoint(*m_kPoint, eEnemyType::HalfStep);
    ASSERT_TRUE(StepUntil([&] { return e->CurrentCircle() == m_akRings[0]; }));
    EXPECT_EQ(e->Path().front().Get(), m_akRings[0]->PathElements()[0]->Path().front().Get());
}

TEST_F(Enemy, CenterDistanceRanksTheRoadAhead) {
    Start(2);
    ASSERT_FALSE(HasFatalFailure());
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPoint(*m_kPoint, eEnemyType::HalfStep);
    // (10,0) -> (6,0): 4 to the end of the list, 100 for no ring, 6 from there to Bodrin.
    EXPECT_NEAR(e->DistanceToCenter(), 4 + 100 + 6, 1e-4f);
    e->Spawn(m_akRings[1]->PathElements()[0]->Path(), m_akRings[1], 0);
    EXPECT_NEAR(e->DistanceToCenter(), 2 + 50 + 4, 1e-4f);
    e->Spawn(m_akRings[0]->PathElements()[0]->Path(), m_akRings[0], 0);
    EXPECT_NEAR(e->DistanceToCenter(), 3 + 0 + 1, 1e-4f);
}

// ---------------------------------------------------------------- hits

TEST_F(Enemy, HitsLoseFlatArmourAfterTheShield) {
    // A kind with armour, from the shipped records.
    eEnemyType eArmoured = eEnemyType::INVALID;
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < kEnemyTypeCount; ++i)
        if (Data(static_cast<eEnemyType>(i)).Barrier() > 0 && Data(static_cast<eEnemyType>(i)).Life() > 10) {
            eArmoured = static_cast<eEnemyType>(i);
            break;
        }
    ASSERT_NE(eArmoured, eEnemyType::INVALID) << "the shipped records have no armoured kind";
    TearDown();
    SetUp();
    Start(1, {test::Spawn(std::string(ToString(eArmoured)), 0)});
    ASSERT_FALSE(HasFatalFailure());
    const float fArmour = Data(eArmoured).Barrier();
    const float fLife = Data(eArmoured).Life();

    struct Case {
        const char* name;
        float fDamage;
        bool bIgnore;
        float fShield;
        float fExpectedLoss;
    };
    const Case aCases[] = {
        {"below armour", fArmour * 0.5f, false, 0, 0},
        {"equal to armour", fArmour, false, 0, 0},
        {"above armour", fArmour + 1, false, 0, 1},
        {"ignoring armour", 1, true, 0, 1},
        {"shield halves before armour", fArmour + 2, false, 0.5f, std::max(0.5f * (fArmour + 2) - fArmour, 0.0f)},
        {"damage over time one frame", 1.0f / 60.0f, false, 0, 0},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.name);
        BaseEnemy* e = SpawnAt(eArmoured, {0, 0, 0});
        if (c.fShield > 0) e->ApplyShield(100, c.fShield);
        e->Hit(c.fDamage, c.bIgnore, eTowerType::Base);
        EXPECT_NEAR(e->Life(), fLife - c.fExpectedLoss, 1e-4f);
        EXPECT_NEAR(e->LifeBarFill(), e->Life() / fLife, 1e-5f);
        e->GetGameObject()->SetActive(false);
    }
    // Exactly to zero kills, through the power-up entry point too.
    BaseEnemy* e = SpawnAt(eArmoured, {0, 0, 0});
    e->Hit(fLife + fArmour, false, ePowerUpType::Fart);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(e->Life(), 0.0f);
    EXPECT_EQ(e->LifeBarFill(), 0.0f);
}

TEST_F(Enemy, DeathPaysOnceAndTheEnemyLeavesAfterItsFade) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    const int iCoins = m_kStore->Coins();
    const int iLives = m_kGm->Lives();
    BaseEnemy* e = SpawnAt(eEnemyType::HalfStep, {3, 3, 0});
    e->ApplyFreeze(5);
    e->Hit(1e6f, true);
    e->Hit(1e6f, true, eTowerType::Base);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(m_kGm->Lives(), iLives);
    EXPECT_EQ(m_kStore->Coins(), iCoins + Data(eEnemyType::HalfStep).MoneyGenerated());
    EXPECT_EQ(e->FeedbackCoinsShown(), Data(eEnemyType::HalfStep).MoneyGenerated());
    // The dead enemy stays listed while it plays its death and fades, invisible to queries.
    m_engine->Step();
    EXPECT_EQ(m_kEnemies->ActiveEnemies().size(), 1u);
    EXPECT_EQ(m_kEnemies->GetNearestEnemy({3, 3, 0}, 10), nullptr);
    EXPECT_TRUE(m_kEnemies->GetAllEnemyInRay({3, 3, 0}, 10).empty());
    ASSERT_TRUE(StepUntil([&] { return m_kEnemies->ActiveEnemies().empty(); }, 120));
    EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
    EXPECT_EQ(e->m_kSpriteRenderer->GetColor().a, 0.0f);
    EXPECT_EQ(m_kStore->Coins(), iCoins + Data(eEnemyType::HalfStep).MoneyGenerated());
    // The next life starts clean: opaque, alive, not frozen.
    e->Spawn(Path({{0, 0, 0}, {1, 0, 0}}), nullptr, 0);
    EXPECT_FALSE(e->IsDead());
    EXPECT_FALSE(e->IsFrozen());
    EXPECT_EQ(e->m_kSpriteRenderer->GetColor().a, 1.0f);
}

TEST_F(Enemy, KillingAMisstepCostsLivesAndPaysNothing) {
    Start(1, {test::Spawn("Misstep", 0)});
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    const int iCoins = m_kStore->Coins();
    const int iLives = m_kGm->Lives();
    SpawnAt(eEnemyType::Misstep, {0, 0, 0})->Hit(1e6f, true);
    EXPECT_EQ(m_kGm->Lives(), iLives - Data(eEnemyType::Misstep).Damage());
    EXPECT_EQ(m_kStore->Coins(), iCoins);
}

// ---------------------------------------------------------------- status effects

TEST_F(Enemy, StatusEffectReplacementRules) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    BaseEnemy* e = SpawnAt(eEnemyType::HalfStep, {0, 0, 0});

    // Freeze: only a longer one replaces the time left.
    e->ApplyFreeze(2);
    const float fFreeze = e->FreezeDuration();
    e->ApplyFreeze(1);
    EXPECT_EQ(e->FreezeDuration(), fFreeze);
    e->ApplyFreeze(3);
    EXPECT_EQ(e->FreezeDuration(), 3.0f);

    // Shield and speed-up: an equal factor changes nothing, not even the time; a larger
    // factor replaces both; a smaller one is ignored.
    struct Buff {
        const char* name;
        void (BaseEnemy::*apply)(float, float);
        float (BaseEnemy::*time)() const;
        float (BaseEnemy::*factor)() const;
    };
    for (const Buff& b : {Buff{"shield", &BaseEnemy::ApplyShield, &BaseEnemy::ShieldDuration, &BaseEnemy::ShieldFactor},
                          Buff{"speed-up", &BaseEnemy::ApplySpeedUp, &BaseEnemy::SpeedUpDuration,
                               &BaseEnemy::SpeedUpFactor}}) {
        SCOPED_TRACE(b.name);
        (e->*b.apply)(2, 1.5f);
        m_engine->Step();
        const float fLeft = (e->*b.time)();
        EXPECT_LT(fLeft, 2.0f);
        (e->*b.apply)(10, 1.5f);
        EXPECT_EQ((e->*b.time)(), fLeft);
        (e->*b.apply)(10, 1.2f);
        EXPECT_EQ((e->*b.time)(), fLeft);
        EXPECT_EQ((e->*b.factor)(), 1.5f);
        (e->*b.apply)(1, 2.0f);
        EXPECT_EQ((e->*b.time)(), 1.0f);
        EXPECT_EQ((e->*b.factor)(), 2.0f);
    }

    // Slowdown: a longer one replaces only if it is more damaging or has a larger factor;
    // one that is not longer changes nothing, however strong.
    e->ApplySlowdown(2, 1, 0.5f);
    EXPECT_TRUE(e->IsSlowdown());
    EXPECT_EQ(e->SlowdownFactor(), 0.5f);
    const float fLeft = e->SlowdownDuration();
    e->ApplySlowdown(fLeft, 9, 0.9f);
    EXPECT_EQ(e->SlowdownDamage(), 1.0f);
    e->ApplySlowdown(3, 1, 0.4f);
    EXPECT_EQ(e->SlowdownDuration(), fLeft);
    e->ApplySlowdown(3, 2, 0.4f);
    EXPECT_EQ(e->SlowdownDuration(), 3.0f);
    EXPECT_EQ(e->SlowdownDamage(), 2.0f);
    EXPECT_EQ(e->SlowdownFactor(), 0.4f);
    e->SetSlowDownData(4, 0, 0.6f);
    EXPECT_EQ(e->SlowdownDuration(), 4.0f);
    EXPECT_EQ(e->SlowdownFactor(), 0.6f);
}

TEST_F(Enemy, EffectsRunOutOnScaledTimeAndReset) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPath(Path({{0, 0, 0}, {1000, 0, 0}}), nullptr, eEnemyType::HalfStep);
    e->ApplyFreeze(0.5f);
    e->ApplyShield(0.5f, 0.5f);
    e->ApplySpeedUp(0.5f, 2.0f);
    e->ApplySlowdown(0.5f, 6.0f, 0.5f);
    EXPECT_TRUE(e->m_kVFXFrozen->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(e->m_kVFXFrozen->IsPlaying());
    // Frozen: it stands still while the countdowns run.
    const Vector3 v0 = e->GetTransform()->Position();
    m_engine->Run(10);
    EXPECT_EQ(e->GetTransform()->Position(), v0);
    // Fast forward burns effect time four times faster.
    m_kGm->FastTimeScale();
    StepUntil([&] { return !e->IsFrozen(); }, 20);
    EXPECT_FALSE(e->IsFrozen());
    EXPECT_LT(m_engine->FrameCount(), 200);
    StepUntil([&] { return !e->IsSlowdown() && !e->HasResistanceBuff(); }, 10);
    m_engine->Step();  // the countdowns reset in their next step
    EXPECT_FALSE(e->HasResistanceBuff());
    EXPECT_EQ(e->ShieldFactor(), 1.0f);
    EXPECT_EQ(e->SpeedUpFactor(), 1.0f);
    EXPECT_EQ(e->SlowdownFactor(), 1.0f);
    EXPECT_EQ(e->SlowdownDamage(), 0.0f);
    EXPECT_FALSE(e->m_kVFXFrozen->IsEmitting());
    // The slowdown's damage ignores armour and passes the shield: 6/s for 0.5 s, halved.
    EXPECT_NEAR(e->Life(), Data(eEnemyType::HalfStep).Life() - 1.5f, 0.2f);
    m_kGm->NormalTimeScale();
    const Vector3 v1 = e->GetTransform()->Position();
    m_engine->Step();
    EXPECT_NEAR(e->GetTransform()->Position().x - v1.x, e->Speed() / 60.0f, 1e-4f);
}

// Every pause kind freezes movement, effect time and slowdown damage.
TEST_F(Enemy, PausesStopMovementAndEffectTime) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    for (auto ePause : {eGameplayPauses::Pause, eGameplayPauses::Rotation, eGameplayPauses::Tactic}) {
        SCOPED_TRACE(ToString(ePause));
        BaseEnemy* e =
            m_kEnemies->SpawnEnemyOnPath(Path({{0, 0, 0}, {1000, 0, 0}}), nullptr, eEnemyType::HalfStep);
        e->ApplySlowdown(1, 5, 0.5f);
        e->ApplyShield(1, 0.9f);
        m_kGm->Pause(ePause);
        const float fLife = e->Life();
        const float fSlow = e->SlowdownDuration();
        const float fShield = e->ShieldDuration();
        const Vector3 v = e->GetTransform()->Position();
        m_engine->Run(30);
        EXPECT_EQ(e->Life(), fLife);
        EXPECT_EQ(e->SlowdownDuration(), fSlow);
        EXPECT_EQ(e->ShieldDuration(), fShield);
        EXPECT_EQ(e->GetTransform()->Position(), v);
        EXPECT_TRUE(e->m_kVFXSlowDown->IsPaused());
        m_kGm->Resume(ePause);
        m_engine->Run(2);
        EXPECT_LT(e->SlowdownDuration(), fSlow);
        EXPECT_LT(e->Life(), fLife);
        EXPECT_GT(e->GetTransform()->Position().x, v.x);
        EXPECT_FALSE(e->m_kVFXSlowDown->IsPaused());
        e->GetGameObject()->SetActive(false);
    }
}

TEST_F(Enemy, RotationPauseShowsIdleOnARingAndPausesOtherwise) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    BaseEnemy* onRing = m_kEnemies->SpawnEnemyOnPath(m_akRings[0]->PathElements()[0]->Path(), m_akRings[0],
                                                     eEnemyType::HalfStep);
    BaseEnemy* onSpawn = m_kEnemies->SpawnEnemyOnPoint(*m_kPoint, eEnemyType::HalfStep);
    m_kGm->Pause(eGameplayPauses::Rotation);
    EXPECT_EQ(onRing->CurrentAnimation(), onRing->m_kAnimIdle.get());
    EXPECT_FALSE(onRing->IsAnimationPaused());
    EXPECT_TRUE(onSpawn->IsAnimationPaused());
    m_kGm->Resume(eGameplayPauses::Rotation);
    EXPECT_EQ(onRing->CurrentAnimation(), onRing->m_kAnimWalk.get());
    EXPECT_FALSE(onSpawn->IsAnimationPaused());
    m_kGm->Pause(eGameplayPauses::Pause);
    EXPECT_TRUE(onRing->IsAnimationPaused());
    m_kGm->Resume(eGameplayPauses::Pause);
    EXPECT_FALSE(onRing->IsAnimationPaused());
}

TEST_F(Enemy, GenericWaitRoutineCountsOnlyUnpausedTime) {
    Start(1);
    ASSERT_FALSE(HasFatalFailure());
    StartMatch();
    BaseEnemy* e = SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
    int iDone = 0;
    e->StartRoutine(e->GenericWaitRoutine(0.5f, [&] { ++iDone; }));
    m_engine->Run(15);
    m_kGm->Pause(eGameplayPauses::Tactic);
    m_engine->Run(100);
    EXPECT_EQ(iDone, 0);
    m_kGm->Resume(eGameplayPauses::Tactic);
    m_engine->Run(14);
    EXPECT_EQ(iDone, 0);
    m_engine->Run(3);
    EXPECT_EQ(iDone, 1);
}

}  // namespace
}  // namespace duskmere
