// The bosses: the battle cry, the destroyer's wrecking, the generator's brood, the
// inhibitor's switching off, the ghost's teleports and the split boss's tree of parts.

#include <gtest/gtest.h>

#include <set>

#include "game/enemies/DestroyerBoss.h"
#include "game/enemies/GeneratorBoss.h"
#include "game/enemies/GhostEnemy.h"
#include "game/enemies/InhibitorBoss.h"
#include "game/enemies/SplitEnemy.h"
#include "game/match/MatchStoreManager.h"
#include "tests/game/enemies/EnemyKindsFixture.h"
#include "tests/game/towers/TowerMatchFixture.h"

namespace duskmere {
namespace {

using engine::Vector3;

// Drives the boss enemies through stepped time and checks what they do to the tower field, the
// enemy manager's active list and counts, and the coin store. The usual course is to load the
// kinds, place a boss, replace its authored tables or timings, start its routines again and step
// until a condition holds or a step limit runs out. The new values have to be in place before that
// restart, since the routines run on them. One destroyer case uses the real tower manager, while
// the others read what the fixture's field recorded.
class Bosses : public test::EnemyKindsMatch {
protected:
    // The spawn started the boss's routines with the authored values: start again with the
    // test's, standing still.
    void Respawn(BaseEnemy* k, bool bStand = true) {
        // Stopping has to come before Spawn: the other way round it would also end the routines
        // that Spawn has just begun.
        k->StopAllRoutines();
        k->Spawn(m_kPoint->Path(), nullptr, 0);
        // The speed is cleared after Spawn so that the new spawn cannot set the boss walking
        // again. Tests that need it to travel pass false.
        if (bStand) k->SetSpeed(0);
    }
};

TEST_F(Bosses, EveryBossSpawnCriesAndRestartsTheCount) {
    LoadKinds();
    // A fatal assertion inside a helper returns from that helper alone, so the test has to ask for
    // the failure before it uses what should have been loaded.
    ASSERT_FALSE(HasFatalFailure());
    Standing(eEnemyType::HalfStep, {40, 0, 0});  // the first spawn cries
    Standing(eEnemyType::HalfStep, {40, 0, 0});
    // The first spawn cries and leaves the full count, and the second takes one off it. With 10
    // spawns per cry that reads 10, then 9.
    EXPECT_EQ(m_kEnemies->MissingSpawnsPerBattlecry(), m_kEnemies->m_iSpawnsPerBattleCry - 1);
    Standing(eEnemyType::HeavyFootBoss, {40, 0, 0});
    // An ordinary third spawn would have taken another one off. The full count shows that the boss
    // cried out of turn.
    EXPECT_EQ(m_kEnemies->MissingSpawnsPerBattlecry(), m_kEnemies->m_iSpawnsPerBattleCry);
}

// ---------------------------------------------------------------- destroyer

TEST_F(Bosses, DestroyerWrecksTowersWithinReachAndShrugsOffHitsMeanwhile) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<DestroyerBoss*>(Standing(eEnemyType::DestroyerBoss, {40, 0, 0}));
    const float fReach = k->m_fDestroyDistance;
    // The boss stands at x = 40, so this tower is 0.01 farther away than its reach.
    m_kField.Add({40 + fReach + 0.01f, 0, 0});
    StepSeconds(0.5f);
    EXPECT_FALSE(k->IsDestroying()) << "just out of reach";
    // The far tower goes first, so that the one at exact reach is the only candidate and the wreck
    // count below can be 1.
    m_kField.m_akTowers.clear();
    m_kField.Add({40, fReach, 0});
    m_engine->Step();
    ASSERT_TRUE(k->IsDestroying()) << "exactly at reach";
    const float fLife = k->Life();
    k->Hit(100, true);
    // The hit is dropped while the boss is wrecking. The same hit after it has finished takes its
    // full 100, and that total also shows the first one was not merely delayed.
    EXPECT_EQ(k->Life(), fLife);
    ASSERT_TRUE(StepUntil([&] { return !k->IsDestroying(); }, 600));
    EXPECT_EQ(m_kField.m_akDestroyed.size(), 1u);
    EXPECT_TRUE(m_kField.m_akTowers.empty());
    k->Hit(100, true);
    EXPECT_EQ(k->Life(), fLife - 100);
}

// With the real tower manager: a tower sold and rebuilt on its slot while the destroyer
// knelt comes from the same pool, often as the same object; the new placement stands.
class DestroyerAndTowers : public test::TowerMatch {};

TEST_F(DestroyerAndTowers, ATowerRebuiltWhileItKneltStands) {
    // The extra kind is named before the load so that the load can take it in.
    m_asExtraKinds = {"DestroyerBoss"};
    LoadTowerMatch();
    ASSERT_FALSE(HasFatalFailure());
    // The enemies' tower field must be the tower manager itself, or the destroyer would not be
    // acting on the towers placed here.
    ASSERT_EQ(m_kEnemies->TowerField(), m_kTowers);
    BaseTower* t = Place(eTowerType::Base, 0);
    ASSERT_NE(t, nullptr);
    // Spawning right on the slot puts the tower at distance zero, so a single step is enough for
    // the destroyer to begin.
    auto* k = static_cast<DestroyerBoss*>(Enemy(SlotAt(0)->GetTransform()->Position(), eEnemyType::DestroyerBoss));
    m_engine->Step();
    ASSERT_TRUE(k->IsDestroying());
    m_kTowers->SellTower(t);
    // No step runs between the sale and the rebuilding, so the destroyer never sees the slot
    // empty. As the pool may hand back the same object, comparing pointers would not tell the two
    // placements apart.
    BaseTower* t2 = Place(eTowerType::Base, 0);
    ASSERT_NE(t2, nullptr);
    // Rising, it has made its check: the new placement stood.
    ASSERT_TRUE(StepUntil([&] { return k->CurrentAnimation() == k->m_kAnimUp.get(); }, 600));
    EXPECT_EQ(k->TowersDestroyed(), 0);
    EXPECT_EQ(SlotAt(0)->Tower(), t2);

    // Still within reach, the new tower is the next one wrecked.
    ASSERT_TRUE(StepUntil([&] { return k->TowersDestroyed() == 1; }, 600));
    EXPECT_EQ(SlotAt(0)->Tower(), nullptr);
    EXPECT_TRUE(m_kTowers->ActiveTowers().empty());
}

// ---------------------------------------------------------------- generator

TEST_F(Bosses, GeneratorSpitsItsGroupInCyclesAtAJunctionOfItsOwnPaths) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<GeneratorBoss*>(m_kEnemies->SpawnEnemyOnPath(m_kPoint->Path(), nullptr, eEnemyType::GeneratorBoss));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetTransform()->Position(), (Vector3{20, 5, 0})) << "starts on its own first path";
    // A: 3, B: 1 gives A B, then A, then A.
    k->m_akGenerations = {{{{eEnemyType::HalfStep, 3}, {eEnemyType::ShortStep, 1}}}};
    // Equal ends make the random wait a fixed 0.1 s.
    k->m_vGenerationTimeRange = {0.1f, 0.1f};
    // It has to keep walking, because it spits only on reaching a junction.
    Respawn(k, false);
    // The boss is already in this count, so the later difference is the brood alone.
    const int iSpawnedBefore = m_kEnemies->SpawnedCount();
    ASSERT_TRUE(StepUntil([&] { return k->IsSpitting(); }, 2000));
    const Vector3 v = k->GetTransform()->Position();
    ASSERT_TRUE(StepUntil([&] { return !k->IsSpitting(); }, 600));
    EXPECT_EQ(v, k->GetTransform()->Position()) << "stood still while spitting";
    std::vector<eEnemyType> aeBrood;
    for (BaseEnemy* e : m_kEnemies->ActiveEnemies())
        if (e != k) aeBrood.push_back(e->EnemyType());
    // The comparison is by order as well as by content, so it relies on the active list keeping
    // the order of spawning.
    EXPECT_EQ(aeBrood, (std::vector<eEnemyType>{eEnemyType::HalfStep, eEnemyType::ShortStep, eEnemyType::HalfStep,
                                                eEnemyType::HalfStep}));
    for (BaseEnemy* e : m_kEnemies->ActiveEnemies())
        if (e != k) {
            EXPECT_EQ(e->CurrentCircle(), m_akRings[1]) << "onto the outer ring";
        }
    EXPECT_EQ(m_kEnemies->SpawnedCount(), iSpawnedBefore + 4) << "the brood counts as spawned";
    // The kinds used are listed once each, although HalfStep was spat three times.
    EXPECT_EQ(k->EnemiesUsed(), (std::vector<eEnemyType>{eEnemyType::HalfStep, eEnemyType::ShortStep}));
}

TEST_F(Bosses, GeneratorNeverSpitsOnItsLastOwnPath) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<GeneratorBoss*>(m_kEnemies->SpawnEnemyOnPath(m_kPoint->Path(), nullptr, eEnemyType::GeneratorBoss));
    // Each own path takes about 17 s: the wait runs out on the last one.
    k->m_vGenerationTimeRange = {38, 38};
    Respawn(k, false);
    // Two paths take about 34 s and three about 51 s, so a wait of 38 s ends on the third, which
    // has index 2.
    bool bReadyOnTheLast = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Readiness is gathered during the walk, since the path index may no longer be 2 once
            // the boss is on a ring. Without this flag, an empty brood could just mean that the
            // wait had not run out.
            bReadyOnTheLast |= k->IsReadyToSpit() && k->CurrentCirclePath() == 2;
            return k->CurrentCircle() != nullptr;
        },
        4000));
    EXPECT_TRUE(bReadyOnTheLast);
    StepSeconds(1);
    EXPECT_EQ(k->Generated(), 0);
    EXPECT_EQ(m_kEnemies->ActiveEnemies().size(), 1u);
}

// ---------------------------------------------------------------- inhibitor

TEST_F(Bosses, InhibitorWaitsEachDelayInTurnAndForATowerKind) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<InhibitorBoss*>(Standing(eEnemyType::InhibitorBoss, {0, 0, 0}));
    EXPECT_EQ(k->GetTransform()->Position(), (Vector3{0, -8, 0})) << "starts on its own path";
    k->m_afInhibitorDelays = {4, 8};
    k->m_fTimeInhibition = 2;
    Respawn(k);
    // The first delay of 4 s is over by now, so only the missing tower kind holds the boss back.
    StepSeconds(4.2f);
    EXPECT_TRUE(m_kField.m_akInhibited.empty()) << "no tower kind on the field: it waits";
    EXPECT_FALSE(k->IsInhibiting());
    m_kField.m_aeKinds = {eTowerType::Ice};
    ASSERT_TRUE(StepUntil([&] { return m_kField.m_akInhibited.size() == 1; }, 200));
    // With one kind on the field the pick is forced, and the 2 is the inhibition time set above.
    EXPECT_EQ(m_kField.m_akInhibited[0], (std::pair{eTowerType::Ice, 2.0f}));
    EXPECT_EQ(k->InhibitionIndex(), 1);
    // 7.5 s is well past a repeated 4 s delay but short of 8 s, so a second inhibition here would
    // mean the index had not moved on.
    StepSeconds(7.5f);
    EXPECT_EQ(m_kField.m_akInhibited.size(), 1u) << "the second delay is 8 s";
    ASSERT_TRUE(StepUntil([&] { return m_kField.m_akInhibited.size() == 2; }, 200));
    EXPECT_EQ(k->InhibitionIndex(), 0) << "back to the first delay";
}

// The kinds list may empty while the animation plays, and the delays may be missing: no
// pick from an empty list, no crash.
TEST_F(Bosses, InhibitorWithNothingToPickFromDoesNothing) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* k = static_cast<InhibitorBoss*>(Standing(eEnemyType::InhibitorBoss, {0, 0, 0}));
    k->m_afInhibitorDelays = {0.1f};
    Respawn(k);
    m_kField.m_aeKinds = {eTowerType::Ice};
    ASSERT_TRUE(StepUntil([&] { return k->IsInhibiting(); }, 100));
    // The list is emptied after the animation has begun, so the kind has to be picked from the
    // list as it stands later, not as it was at the start.
    m_kField.m_aeKinds.clear();
    ASSERT_TRUE(StepUntil([&] { return !k->IsInhibiting(); }, 300));
    EXPECT_TRUE(m_kField.m_akInhibited.empty());
    EXPECT_EQ(k->Inhibitions(), 0);

    k->m_afInhibitorDelays.clear();
    Respawn(k);
    // A kind is on offer this time, so the empty delay table is the only reason left for doing
    // nothing.
    m_kField.m_aeKinds = {eTowerType::Ice};
    StepSeconds(3);
    EXPECT_TRUE(m_kField.m_akInhibited.empty());
    EXPECT_FALSE(k->IsInhibiting());
}

// ---------------------------------------------------------------- ghost

class Ghost : public test::EnemyKindsMatch {
protected:
    // Puts a ghost on the path with the given tables and restarts it so that its routines run on
    // them. Unlike Respawn, it leaves the speed alone, so the ghost walks unless the test stops
    // it.
    GhostEnemy* SpawnGhost(std::vector<GhostTeleportData> akJumps, std::vector<GhostDamageData> akBacks) {
        auto* k = static_cast<GhostEnemy*>(Standing(eEnemyType::GhostBoss, {0, 0, 0}));
        k->m_akTeleports = std::move(akJumps);
        k->m_akBackDamages = std::move(akBacks);
        k->StopAllRoutines();
        k->Spawn(m_kPoint->Path(), nullptr, 0);
        return k;
    }
    void Finish(GhostEnemy* k) {
        ASSERT_TRUE(StepUntil([&] { return !k->Teleporting(); }, 600));
    }
};

TEST_F(Ghost, DamageThrowsItBackOneThresholdPerHitNeverBelowTheStart) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    const float L = Data(eEnemyType::GhostBoss).Life();
    // With L as the full life, falling below L - 10 throws it back 5 waypoints and falling below L
    // - 20 throws it back 1. The hit of 30 leaves L - 30, under both, yet only the first entry may
    // be used.
    GhostEnemy* k = SpawnGhost({}, {{static_cast<int>(L) - 10, 5}, {static_cast<int>(L) - 20, 1}});
    k->SetTargetPathID(2);
    k->Hit(30, true);  // below both thresholds
    EXPECT_TRUE(k->Teleporting());
    EXPECT_EQ(k->TargetPathID(), 0) << "2 - 5 stops at 0";
    EXPECT_EQ(k->CurrentDamage(), 1);
    EXPECT_TRUE(k->IsDead()) << "no tower query finds it";
    EXPECT_TRUE(m_kEnemies->GetAllEnemyInRay(k->GetTransform()->Position(), 100).empty());
    const float fLife = k->Life();
    k->Hit(30, true);
    EXPECT_EQ(k->Life(), fLife) << "hits do not land while it teleports";
    Finish(k);
    EXPECT_FALSE(k->IsDead());
    EXPECT_EQ(k->CurrentDamage(), 1);
    k->SetTargetPathID(4);
    // Life was already below L - 20 before this hit, so landing a hit is what triggers the check,
    // not crossing the threshold. The target goes from 4 to 4 - 1 = 3.
    k->Hit(1, true);  // the second threshold, on a later hit
    EXPECT_TRUE(k->Teleporting());
    EXPECT_EQ(k->TargetPathID(), 3);
    EXPECT_EQ(k->CurrentDamage(), 2);
}

TEST_F(Ghost, TimedJumpsForwardAndNotToAWaypointAlreadyPassed) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    // Each entry holds a waypoint and a delay in seconds: to 5 after 1 s, then to 1, then to 6.
    GhostEnemy* k = SpawnGhost({{5, 1}, {1, 1}, {6, 1}}, {});
    // Standing still, the ghost changes its target waypoint by jumping alone.
    k->SetSpeed(0);
    StepSeconds(1.05f);
    EXPECT_TRUE(k->Teleporting());
    EXPECT_EQ(k->TargetPathID(), 5);
    Finish(k);
    const Vector3 v = k->GetTransform()->Position();
    EXPECT_FLOAT_EQ(v.x, 15.0f) << "placed on waypoint 5 of one of its paths";
    StepSeconds(1.2f);
    EXPECT_EQ(k->CurrentTeleport(), 2) << "the jump to 1 was spent";
    StepSeconds(3);
    // Waypoint 6 lies ahead of 5 and would be a valid jump, so a count still at 1 after 3 s shows
    // that the skipped entry ended the timed series.
    EXPECT_EQ(k->Teleports(), 1) << "and no timed jump follows it";
    EXPECT_FALSE(k->Teleporting());
}

TEST_F(Ghost, EmptyTablesMeanItJustWalks) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    GhostEnemy* k = SpawnGhost({}, {});
    // One point of life is left: low enough to pass a damage threshold if there were one, without
    // killing it.
    k->Hit(k->Life() - 1, true);
    StepSeconds(8);
    EXPECT_FALSE(k->Teleporting());
    EXPECT_EQ(k->Teleports(), 0);
    // Reaching a later target waypoint shows that it walked on its own, as no teleport was
    // counted.
    EXPECT_GE(k->TargetPathID(), 2);
}

// ---------------------------------------------------------------- split boss

class Split : public test::EnemyKindsMatch {};

TEST_F(Split, SplitsIntoTwoFourAndEightPartsEachLandingOnItsOwnPlace) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    // Node n lands on ring n % 2, so the rings tell which record each part used.
    const int iCoins = m_kStore->Coins();
    const int iPay = Data(eEnemyType::SplitBoss).MoneyGenerated();
    auto* kBoss = static_cast<SplitEnemy*>(Standing(eEnemyType::SplitBoss, {40, 0, 0}));
    ASSERT_EQ(kBoss->CurrentSplit(), 0);
    std::vector<SplitEnemy*> akLevel{kBoss};
    int iPaid = 0;
    for (int iLevel = 1; iLevel <= kBoss->m_iSplits; ++iLevel) {
        // The damage is far above any part's life, so one hit kills each part of the current level
        // and sets off its split.
        for (SplitEnemy* e : akLevel) e->Hit(1e6f, true);
        iPaid += static_cast<int>(akLevel.size());
        ASSERT_TRUE(StepUntil(
            [&] {
                int n = 0;
                // Dead parents can still be in the active list, so only living enemies count
                // towards the 2, 4 or 8 awaited.
                for (BaseEnemy* e : m_kEnemies->ActiveEnemies()) n += !e->IsDead();
                return n == (1 << iLevel);
            },
            600));
        std::vector<SplitEnemy*> akNext;
        std::set<int> aiNodes;
        for (BaseEnemy* e : m_kEnemies->ActiveEnemies()) {
            auto* s = static_cast<SplitEnemy*>(e);
            if (s->CurrentSplit() != iLevel || s->IsDead()) continue;
            akNext.push_back(s);
            aiNodes.insert(s->SplitID());
            EXPECT_EQ(s->CurrentCircle(), m_akRings[static_cast<std::size_t>(s->SplitID() % 2)]);
            // Life comes from the table entry for the level, not from what the parent had.
            EXPECT_FLOAT_EQ(s->MaxLife(), s->m_afSplitLives[static_cast<std::size_t>(iLevel)]);
        }
        ASSERT_EQ(akNext.size(), static_cast<std::size_t>(1 << iLevel));
        EXPECT_EQ(aiNodes.size(), akNext.size()) << "every part has its own node at level " << iLevel;
        // Nodes are numbered level by level from the boss at 0: 1 to 2, then 3 to 6, then 7 to 14.
        // Level 2 gives 4 - 1 = 3 as its first and 8 - 2 = 6 as its last.
        EXPECT_EQ(*aiNodes.begin(), (1 << iLevel) - 1);
        EXPECT_EQ(*aiNodes.rbegin(), (1 << (iLevel + 1)) - 2);
        // Each death pays the boss's full amount, parts included, so the running total is 1, 3 and
        // 7 payments, and 15 once the last level has died.
        EXPECT_EQ(m_kStore->Coins(), iCoins + iPaid * iPay) << "paid at every split";
        akLevel = akNext;
    }
    // Level 3 parts die for good.
    for (SplitEnemy* e : akLevel) e->Hit(1e6f, true);
    iPaid += static_cast<int>(akLevel.size());
    ASSERT_TRUE(StepUntil([&] { return m_kEnemies->ActiveEnemies().empty(); }, 600));
    EXPECT_EQ(m_kStore->Coins(), iCoins + iPaid * iPay);
    EXPECT_EQ(m_kEnemies->SpawnedCount(), 1 + 2 + 4 + 8);
    // The pooled parts come back as whole bosses.
    auto* kNext = static_cast<SplitEnemy*>(Standing(eEnemyType::SplitBoss, {40, 0, 0}));
    EXPECT_EQ(kNext->CurrentSplit(), 0);
    EXPECT_EQ(kNext->SplitID(), 0);
    EXPECT_FALSE(kNext->IsFalling());
}

TEST_F(Split, APartCannotBeHitWhileItFallsAndCanOnceLanded) {
    LoadKinds();
    ASSERT_FALSE(HasFatalFailure());
    auto* kBoss = static_cast<SplitEnemy*>(Standing(eEnemyType::SplitBoss, {40, 0, 0}));
    kBoss->Hit(1e6f, true);
    SplitEnemy* kPart = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The wait ends on the first step that shows a part beside the boss, which catches it
            // while it is still in the air.
            for (BaseEnemy* e : m_kEnemies->ActiveEnemies())
                if (e != kBoss) kPart = static_cast<SplitEnemy*>(e);
            return kPart != nullptr;
        },
        600));
    EXPECT_TRUE(kPart->IsFalling());
    const float fLife = kPart->Life();
    kPart->Hit(10, true);
    EXPECT_EQ(kPart->Life(), fLife);
    ASSERT_TRUE(StepUntil([&] { return !kPart->IsFalling(); }, 600));
    kPart->Hit(10, true);
    // The same hit that did nothing in the air now takes its full 10, so landing alone made the
    // difference.
    EXPECT_EQ(kPart->Life(), fLife - 10);
}

}  // namespace
}  // namespace duskmere
