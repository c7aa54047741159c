// The kinds with a behaviour of their own that are not bosses: each kind's class, flyers
// over the rings, the leaders' buffs, Dynamo's charge and the Parasol's umbrella.

#include <gtest/gtest.h>

#include "game/enemies/BossEnemy.h"
#include "game/enemies/DestroyerBoss.h"
#include "game/enemies/Dynamo.h"
#include "game/enemies/FlyingEnemy.h"
#include "game/enemies/GeneratorBoss.h"
#include "game/enemies/GhostEnemy.h"
#include "game/enemies/InhibitorBoss.h"
#include "game/enemies/LeaderEnemy.h"
#include "game/enemies/MissStepEnemy.h"
#include "game/enemies/ParasolStep.h"
#include "game/enemies/SplitEnemy.h"
#include "tests/game/enemies/EnemyKindsFixture.h"

namespace duskmere {
namespace {

using engine::Vector3;

// Each test loads the pools for every kind through LoadKinds, places or sends its own enemies and
// steps the engine frame by frame, so no wave interferes. Standing enemies have speed 0 and keep
// their distances; the tests about stopping and walking on use SpawnEnemyOnPath to keep the kind's
// own speed. The Parasol's missiles come from m_kField, which a test fills and clears by hand.
class Kinds : public test::EnemyKindsMatch {};

// As a plain function template it can be stored in the table below as a pointer. The cast also
// accepts classes derived from T.
template <class T>
bool Is(BaseEnemy* e) {
    return dynamic_cast<T*>(e) != nullptr;
}

TEST_F(Kinds, EveryKindCarriesItsClass) {
    LoadKinds();
    // A fatal assertion inside LoadKinds only returns from that helper, so the test must stop here
    // itself before it uses a match that failed to load.
    ASSERT_FALSE(HasFatalFailure());
    struct Row {
        eEnemyType e;
        // Null where the table asks for no class of its own; such a row still checks the three
        // flags.
        bool (*is)(BaseEnemy*);
        bool bFlying, bLeader, bBoss;
    };
    // The rows are written by hand and not tied to kEnemyTypeCount, so a new kind goes unchecked
    // until it gets a row.
    const Row aRows[] = {
        {eEnemyType::HalfStep, nullptr, false, false, false},
        {eEnemyType::BigYak, nullptr, false, false, false},
        {eEnemyType::TinyWings, Is<FlyingEnemy>, true, false, false},
        {eEnemyType::AngryBird, Is<FlyingEnemy>, true, false, false},
        {eEnemyType::Mosquito, Is<FlyingEnemy>, true, false, false},
        {eEnemyType::TigerMosquito, Is<FlyingEnemy>, true, false, false},
        {eEnemyType::LeaderIncreaseSpeed, Is<LeaderSpeedEnemy>, false, true, false},
        {eEnemyType::LeaderIncreaseResistance, Is<LeaderResistanceEnemy>, false, true, false},
        {eEnemyType::Dynamo, Is<Dynamo>, false, false, false},
        {eEnemyType::Parasol, Is<ParasolStep>, false, false, false},
        {eEnemyType::Misstep, Is<MissStepEnemy>, false, false, false},
        {eEnemyType::HeavyFootBoss, Is<HeavyFootBoss>, false, false, true},
        {eEnemyType::DestroyerBoss, Is<DestroyerBoss>, false, false, true},
        {eEnemyType::GeneratorBoss, Is<GeneratorBoss>, false, false, true},
        {eEnemyType::InhibitorBoss, Is<InhibitorBoss>, false, false, true},
        {eEnemyType::GhostBoss, Is<GhostEnemy>, false, false, true},
        {eEnemyType::SplitBoss, Is<SplitEnemy>, false, false, true},
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(ToString(r.e));
        BaseEnemy* e = Standing(r.e, {30, 30, 0});
        ASSERT_NE(e, nullptr);
        if (r.is) {
            EXPECT_TRUE(r.is(e));
        }
        EXPECT_EQ(e->IsFlying(), r.bFlying);
        EXPECT_EQ(e->IsLeader(), r.bLeader);
        EXPECT_EQ(e->IsBoss(), r.bBoss);
        // The lookup by kind and the object's own answer must agree.
        EXPECT_EQ(e->IsBoss(), IsBossKind(r.e));
    }
}

// Straight from the spawn point to Bodrin over both rings, ranked by the straight distance.
TEST_F(Kinds, FlyerCrossesTheRingsStraightToTheCentre) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    m_kGm->StartMatch();
    const int iLives = m_kGm->Lives();
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPoint(*m_kPoint, eEnemyType::TinyWings);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTransform()->Position(), (Vector3{10, 0, 0}));
    EXPECT_FALSE(e->HasPath());
    EXPECT_NEAR(e->DistanceToCenter(), 10.0f, 1e-4f) << "no ring penalty";
    bool bLeftTheLine = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Gathered on every frame, since a look at the end would miss a short detour. Both
            // checks are needed: the outer ring and the inner ring's element A lie on y = 0
            // themselves, so only CurrentCircle() would show a flyer walking them, while the
            // height shows a detour to element B.
            bLeftTheLine |= std::abs(e->GetTransform()->Position().y) > 1e-4f || e->CurrentCircle() != nullptr;
            return e->IsDead();
        },
        3000));
    EXPECT_FALSE(bLeftTheLine) << "it never walked a ring's path";
    EXPECT_EQ(m_kGm->Lives(), iLives - Data(eEnemyType::TinyWings).Damage());
}

// Walkers within reach get the buff; the leader itself, other leaders, flyers and walkers
// out of reach do not; the first launch comes one full period after the spawn.
TEST_F(Kinds, LeadersBuffTheWalkersAroundThem) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    for (eEnemyType eLeader : {eEnemyType::LeaderIncreaseSpeed, eEnemyType::LeaderIncreaseResistance}) {
        SCOPED_TRACE(ToString(eLeader));
        const EnemyData& d = Data(eLeader);
        const bool bSpeed = eLeader == eEnemyType::LeaderIncreaseSpeed;
        // Looks only at the buff this round's leader gives. In the resistance round the speed
        // leader kOther may launch too, and its speed buff must not count.
        auto buffed = [bSpeed](BaseEnemy* e) { return bSpeed ? e->SpeedUpDuration() > 0 : e->HasResistanceBuff(); };
        const Vector3 P{40, 40, 0};
        auto* kLeader = static_cast<LeaderEnemy*>(Standing(eLeader, P));
        BaseEnemy* kNear = Standing(eEnemyType::HalfStep, P + Vector3{d.EoTDistance() * 0.5f, 0, 0});
        BaseEnemy* kFar = Standing(eEnemyType::HalfStep, P + Vector3{d.EoTDistance() * 1.5f, 0, 0});
        BaseEnemy* kOther = Standing(eEnemyType::LeaderIncreaseSpeed, P + Vector3{0, 0.2f, 0});
        BaseEnemy* kFlyer = Standing(eEnemyType::TinyWings, P + Vector3{0.2f, 0.2f, 0});

        // The period is 1 / frequency seconds: at 0.25 per second it is 4 s, and this stops at 3.9
        // s, or 234 frames.
        StepSeconds(1.0f / d.EoTFrequency() - 0.1f);
        EXPECT_FALSE(buffed(kNear)) << "before one full period";
        ASSERT_TRUE(StepUntil([&] { return buffed(kNear); }, 300));
        EXPECT_FLOAT_EQ(bSpeed ? kNear->SpeedUpFactor() : kNear->ShieldFactor(), d.EoT());
        // Checked on the very frame kNear is found buffed, so the others were passed over by the
        // same launch.
        for (BaseEnemy* e : {static_cast<BaseEnemy*>(kLeader), kFar, kOther, kFlyer}) EXPECT_FALSE(buffed(e));
        // The second round uses the same spot P, so this round's enemies must be gone or their
        // buffs would reach the next walkers.
        for (BaseEnemy* e : {static_cast<BaseEnemy*>(kLeader), kNear, kFar, kOther, kFlyer}) e->Die();
        StepSeconds(1);
    }
}

TEST_F(Kinds, LeaderStandsStillWhileLaunching) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    // Not Standing(), whose speed of 0 would make the check for standing still pass for any enemy.
    auto* k = static_cast<LeaderEnemy*>(m_kEnemies->SpawnEnemyOnPath(
        Path({{40, 0, 0}, {40, 100, 0}}), nullptr, eEnemyType::LeaderIncreaseSpeed));
    ASSERT_TRUE(StepUntil([&] { return k->IsLaunchingEffect(); }, 400));
    const Vector3 v = k->GetTransform()->Position();
    m_engine->Step();
    m_engine->Step();
    // The launch may end within these two steps, and then the leader may rightly have moved.
    if (k->IsLaunchingEffect()) {
        EXPECT_EQ(k->GetTransform()->Position(), v);
    }
    ASSERT_TRUE(StepUntil([&] { return !k->IsLaunchingEffect(); }, 300));
    StepSeconds(0.5f);
    EXPECT_GT(k->GetTransform()->Position().y, v.y) << "walks on after the launch";
}

// A zapper hit charges it before its own damage lands; while charged nothing hurts it; the
// charge runs out m_fInvincibleTime after the last zapper hit.
TEST_F(Kinds, DynamoIsChargedByLightning) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<Dynamo*>(Standing(eEnemyType::Dynamo, {40, 0, 0}));
    const float fLife = k->Life();
    k->Hit(50, true, eTowerType::Zapper);
    EXPECT_TRUE(k->IsInvincible());
    EXPECT_EQ(k->Life(), fLife);
    StepSeconds(2);
    k->Hit(50, true, eTowerType::Missile);
    k->Hit(50, true, ePowerUpType::INVALID);
    EXPECT_EQ(k->Life(), fLife);
    k->Hit(50, true, eTowerType::Zapper);  // renews the full time
    // This ends m_fInvincibleTime + 1.9 s after the first zapper hit, so the charge still holds
    // only because the second hit renewed it.
    StepSeconds(k->m_fInvincibleTime - 0.1f);
    k->Hit(50, true, eTowerType::Base);
    EXPECT_EQ(k->Life(), fLife);
    // Paused time does not count.
    m_kGm->Pause(eGameplayPauses::Pause);
    // Only 0.1 s of charge is left, so a full paused second would end it if it counted.
    StepSeconds(1);
    m_kGm->Resume(eGameplayPauses::Pause);
    EXPECT_TRUE(k->IsInvincible());
    // 0.2 s outlasts the 0.1 s left before the pause.
    StepSeconds(0.2f);
    EXPECT_FALSE(k->IsInvincible());
    k->Hit(50, true, eTowerType::Base);
    EXPECT_EQ(k->Life(), fLife - 50);
}

TEST_F(Kinds, ParasolIgnoresMissilesAndHoldsItsUmbrellaWhileOneIsNear) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<ParasolStep*>(
        m_kEnemies->SpawnEnemyOnPath(Path({{40, 0, 0}, {40, 100, 0}}), nullptr, eEnemyType::Parasol));
    const float fLife = k->Life();
    // m_ovMissile is still empty, so the field reports no missile near and the umbrella has no
    // reason to open.
    k->Hit(30, true, eTowerType::Missile);
    EXPECT_EQ(k->Life(), fLife) << "umbrella closed, missiles still do nothing";
    k->Hit(30, true, eTowerType::Base);
    EXPECT_EQ(k->Life(), fLife - 30);

    // At 0.9 of the check distance, to the side of the upward path, the missile stays in reach
    // even if the Parasol takes a small step before it stops.
    m_kField.m_ovMissile = k->GetTransform()->Position() + Vector3{k->m_fCheckMissileArrivalDistance * 0.9f, 0, 0};
    m_engine->Step();
    EXPECT_TRUE(k->IsUmbrella());
    const Vector3 v = k->GetTransform()->Position();
    StepSeconds(2);
    EXPECT_TRUE(k->IsUmbrella());
    EXPECT_EQ(k->GetTransform()->Position(), v) << "stands still under the umbrella";
    m_kField.m_ovMissile.reset();
    // Closing may take some frames after the missile is gone, so this waits instead of checking
    // the next frame.
    ASSERT_TRUE(StepUntil([&] { return !k->IsUmbrella(); }, 300));
    StepSeconds(0.5f);
    EXPECT_GT(k->GetTransform()->Position().y, v.y);
}

}  // namespace
}  // namespace duskmere
