// Barriers between linked slots: formed and dissolved with tower placement and removal,
// their level from both towers, their rhythm on unpaused time, their armour-ignoring hits
// on enemies crossing the segment, and pools that run dry on a ring of links.

#include "game/waves/BarrierManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/profile/DataManager.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/BarrierTemplates.h"
#include "game/waves/BaseBarrier.h"
#include "game/waves/IceBarrier.h"
#include "game/waves/LaserBarrier.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere {
namespace {

using test::Spawn;
using test::Wave;

// Plain towers of the kinds the tests place; they never shoot (disabled once placed).
void RegisterPlainTowers(engine::Engine& kEngine) {
    for (eTowerType e : {eTowerType::Base, eTowerType::Ice, eTowerType::Laser})
        kEngine.Templates().Register(TowerDataManager::GetTemplateLocation(e),
                                     [e](engine::GameObject& o) { o.AddComponent<BaseTower>()->m_eTowerType = e; });
}

class Barriers : public test::EnemyMatch {
protected:
    // One ring whose three slots stand at the given points; a level with iSlots slots in its
    // record (the pools hold iSlots - 1) and HeavyFoot among its enemies.
    void Load(std::vector<engine::Vector3> avSlots, int iSlots = 3) {
        nlohmann::json kLevel = test::EnemyLevel(1, {Wave(1000, {Spawn("HeavyFoot", 0), Spawn("HalfStep", 0)})});
        for (int i = 0; i < iSlots; ++i) kLevel["circleSlots"][0]["slots"].push_back({{"slotId", i}, {"wave", 0}});
        UseLevels({kLevel});
        if (HasFatalFailure()) return;
        m_iRings = 1;
        for (eTowerType e : {eTowerType::Ice, eTowerType::Laser}) DataManager::UnlockTower(e);
        RegisterEnemyTemplates(*m_engine);
        RegisterBarrierTemplates(*m_engine);
        RegisterPlainTowers(*m_engine);
        m_engine->Scenes().Register(kLevel["backgroundLevelName"].get<std::string>(),
                                    [this](engine::Scene&) { BuildBoard(); });
        m_engine->Scenes().Register("Match", [this](engine::Scene&) {
            BuildMatch();
            m_kTowers = m_engine->CreateGameObject("Towers")->AddComponent<TowerManager>();
            m_kGm->SetTowerManager(m_kTowers);
            m_kBarriers = m_engine->CreateGameObject("Barriers")->AddComponent<BarrierManager>();
            m_kGm->SetBarrierManager(m_kBarriers);
        });
        LoadingData::Of(*m_engine).SetGameplayLevel(0);
        ASSERT_TRUE(m_engine->Scenes().Load("Match"));
        ASSERT_TRUE(StepUntil([&] { return !m_kGm->IsLoading(); }, 60));
        ASSERT_TRUE(m_kBarriers->IsLoaded());
        ASSERT_TRUE(m_kTowers->IsLoaded());
        const auto& akSlots = m_akRings[0]->SlotsManager()->Slots();
        ASSERT_EQ(akSlots.size(), avSlots.size());
        for (std::size_t i = 0; i < avSlots.size(); ++i) {
            m_akSlots.push_back(akSlots[i].Get());
            m_akSlots.back()->GetTransform()->SetPosition(avSlots[i]);
        }
    }
    // Links both ways between each listed pair of slot indices.
    void Link(std::vector<std::pair<int, int>> aiPairs) {
        std::vector<std::vector<engine::Ref<Slot>>> aaLinks(m_akSlots.size());
        for (auto [a, b] : aiPairs) {
            aaLinks[static_cast<std::size_t>(a)].emplace_back(m_akSlots[static_cast<std::size_t>(b)]);
            aaLinks[static_cast<std::size_t>(b)].emplace_back(m_akSlots[static_cast<std::size_t>(a)]);
        }
        for (std::size_t i = 0; i < m_akSlots.size(); ++i) m_akSlots[i]->SetLinks(aaLinks[i]);
    }
    BaseTower* Place(eTowerType e, int iSlot) {
        BaseTower* t = m_kTowers->PlaceTower(e, m_akSlots[static_cast<std::size_t>(iSlot)]);
        if (t) t->SetEnabled(false);
        return t;
    }
    void Remove(int iSlot) {
        m_kTowers->RemoveTower(dynamic_cast<BaseTower*>(m_akSlots[static_cast<std::size_t>(iSlot)]->Tower()));
    }
    // The slot indices of each active barrier, "first-second".
    std::vector<std::string> Pairs() const {
        std::vector<std::string> as;
        for (BaseBarrier* b : m_kBarriers->ActiveBarriers()) {
            std::string s;
            for (Slot* k : {b->FirstSlot(), b->SecondSlot()})
                for (std::size_t i = 0; i < m_akSlots.size(); ++i)
                    if (m_akSlots[i] == k) s += (s.empty() ? "" : "-") + std::to_string(i);
            as.push_back(s);
        }
        return as;
    }
    // Every barrier of the kind attacks every fDelay seconds for fDamage.
    void Tune(eBarrierType e, float fDelay, float fDamage) {
        for (const auto& r : m_kBarriers->PoolOf(e)->Pool()) {
            BaseBarrier* b = r.Get();
            b->m_afAttackDelay = {fDelay, fDelay * 2, fDelay * 3};
            if (auto* i = dynamic_cast<IceBarrier*>(b)) i->m_afDamage = {fDamage, fDamage * 2, fDamage * 3};
            if (auto* l = dynamic_cast<LaserBarrier*>(b)) l->m_afDamage = {fDamage, fDamage * 2, fDamage * 3};
        }
    }

    TowerManager* m_kTowers = nullptr;
    BarrierManager* m_kBarriers = nullptr;
    std::vector<Slot*> m_akSlots;
};

using V = std::vector<std::string>;

TEST_F(Barriers, PairsOfLinkedIceOrLaserTowersFormAndBreakWithTheirTowers) {
    Load({{-1, 2, 0}, {0, 2, 0}, {1, 2, 0}});
    ASSERT_FALSE(HasFatalFailure());
    Link({{0, 1}, {1, 2}});
    Place(eTowerType::Ice, 0);
    Place(eTowerType::Laser, 1);
    EXPECT_EQ(Pairs(), V{});  // ice beside laser
    Remove(1);
    Place(eTowerType::Ice, 1);
    EXPECT_EQ(Pairs(), V{"1-0"});
    Place(eTowerType::Ice, 2);
    EXPECT_EQ(Pairs(), (V{"1-0", "2-1"}));
    // Removing one end keeps the other barrier of the remaining tower.
    Remove(0);
    EXPECT_EQ(Pairs(), V{"2-1"});
    // A tower replaced by another kind dissolves its barrier.
    Remove(2);
    Place(eTowerType::Laser, 2);
    EXPECT_EQ(Pairs(), V{});
    Remove(1);
    Place(eTowerType::Laser, 1);
    EXPECT_EQ(Pairs(), V{"1-2"});
    // A tower between two matching neighbours makes its own barrier beside the other.
    Place(eTowerType::Laser, 0);
    EXPECT_EQ(Pairs(), (V{"1-2", "0-1"}));
    m_kGm->GameOver();
    EXPECT_EQ(Pairs(), V{});
    for (const auto& r : m_kBarriers->PoolOf(eBarrierType::LASER)->Pool())
        EXPECT_FALSE(r.Get()->GetGameObject()->ActiveSelf());
}

TEST_F(Barriers, OtherTowerKindsAndUnlinkedSlotsSpanNothing) {
    Load({{-1, 2, 0}, {0, 2, 0}, {1, 2, 0}});
    ASSERT_FALSE(HasFatalFailure());
    Link({{0, 1}});
    Place(eTowerType::Base, 0);
    Place(eTowerType::Base, 1);
    Place(eTowerType::Ice, 2);
    EXPECT_EQ(Pairs(), V{});
    EXPECT_EQ(m_kBarriers->GetTowerBarrier(eTowerType::Base), nullptr);
}

TEST_F(Barriers, ABarrierHangsUnderTheRingBetweenItsSlotsAndTurnsWithThem) {
    Load({{-1, 2, 0}, {1, 2, 0}, {3, 0, 0}});
    ASSERT_FALSE(HasFatalFailure());
    Link({{0, 1}});
    Place(eTowerType::Laser, 0);
    Place(eTowerType::Laser, 1);
    ASSERT_EQ(Pairs(), V{"1-0"});
    BaseBarrier* b = m_kBarriers->ActiveBarriers()[0];
    EXPECT_EQ(b->GetTransform()->Parent(), m_akRings[0]->GetTransform());
    auto expectBetween = [&] {
        const engine::Vector3 a = b->FirstSlot()->GetTransform()->Position();
        const engine::Vector3 c = b->SecondSlot()->GetTransform()->Position();
        EXPECT_LT(engine::Vector3::Distance(b->GetTransform()->Position(), (a + c) * 0.5f), 1e-4f);
        EXPECT_LT(engine::Vector3::Distance(b->GetTransform()->Right(), (c - a).Normalized()), 1e-4f);
    };
    expectBetween();
    // From slot 1 at (1,2) to slot 0 at (-1,2): the beam points along -x; the sprites span it.
    EXPECT_NEAR(b->GetTransform()->Right().x, -1, 1e-4f);
    auto* l = dynamic_cast<LaserBarrier*>(b);
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->m_kSprite.Get()->GetTransform()->LocalScale().x, 2 * l->m_fScaleXMul, 1e-4f);
    m_akRings[0]->GetTransform()->SetEulerAngles({0, 0, 90});
    m_engine->Step();
    expectBetween();
}

TEST_F(Barriers, TheLevelIsTheMeanOfBothTowersWithHalvesToEven) {
    Load({{-1, 2, 0}, {1, 2, 0}, {3, 0, 0}});
    ASSERT_FALSE(HasFatalFailure());
    Link({{0, 1}});
    struct Case {
        int a, b, level;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 1, 1}, Case{1, 2, 2}, Case{0, 2, 1}, Case{2, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.a) + "+" + std::to_string(c.b));
        BaseTower* ta = Place(eTowerType::Ice, 0);
        BaseTower* tb = Place(eTowerType::Ice, 1);
        for (int i = 0; i < c.a; ++i) m_kTowers->UpgradeTower(ta);
        for (int i = 0; i < c.b; ++i) m_kTowers->UpgradeTower(tb);
        ASSERT_EQ(m_kBarriers->ActiveBarriers().size(), 1u);
        EXPECT_EQ(m_kBarriers->ActiveBarriers()[0]->Level(), c.level);
        Remove(0);
        Remove(1);
        EXPECT_TRUE(m_kBarriers->ActiveBarriers().empty());
    }
}

TEST_F(Barriers, AttacksHitEnemiesOnTheSegmentOnTheirRhythmIgnoringArmourAndStandStillInPauses) {
    // A vertical barrier along the enemies' walk up the line x = 0.
    Load({{0, -1, 0}, {0, 60, 0}, {3, 0, 0}});
    ASSERT_FALSE(HasFatalFailure());
    Link({{0, 1}});
    for (eBarrierType e : {eBarrierType::ICE, eBarrierType::LASER}) {
        SCOPED_TRACE(std::string(ToString(e)));
        const eTowerType eTower = e == eBarrierType::ICE ? eTowerType::Ice : eTowerType::Laser;
        Tune(e, 0.5f, 5.0f);
        // HeavyFoot's armour (6) would swallow an ordinary hit of 5.
        ASSERT_GT(Data(eEnemyType::HeavyFoot).Barrier(), 5.0f);
        std::vector<BaseEnemy*> akIn, akOut;
        for (float x : {0.0f, -0.049f, 0.03f}) akIn.push_back(SpawnAt(eEnemyType::HeavyFoot, {x, 0, 0}));
        for (float x : {0.05f, -0.3f}) akOut.push_back(SpawnAt(eEnemyType::HeavyFoot, {x, 0, 0}));
        const float fLife = akIn[0]->Life();
        Place(eTower, 0);
        Place(eTower, 1);
        ASSERT_EQ(m_kBarriers->ActiveBarriers().size(), 1u);
        auto lifeIn = [&](float f) {
            for (BaseEnemy* k : akIn) EXPECT_FLOAT_EQ(k->Life(), f);
            for (BaseEnemy* k : akOut) EXPECT_FLOAT_EQ(k->Life(), fLife);
        };
        m_engine->Run(29);
        lifeIn(fLife);
        m_engine->Run(1);  // the first attack comes one delay after forming
        lifeIn(fLife - 5);
        m_kGm->Pause(eGameplayPauses::Rotation);
        m_engine->Run(90);
        lifeIn(fLife - 5);
        m_kGm->Resume(eGameplayPauses::Rotation);
        m_engine->Run(29);
        lifeIn(fLife - 5);
        m_engine->Run(1);
        lifeIn(fLife - 10);
        Remove(0);
        Remove(1);
        m_engine->Run(60);
        lifeIn(fLife - 10);
        for (BaseEnemy* k : akIn) k->Hit(1000, true);
        for (BaseEnemy* k : akOut) k->Hit(1000, true);
    }
}

TEST_F(Barriers, AnUpgradeChangesTheDamageAtTheNextAttackAndTheRhythmFromTheNextCycle) {
    Load({{0, -1, 0}, {0, 60, 0}, {3, 0, 0}});
    ASSERT_FALSE(HasFatalFailure());
    Link({{0, 1}});
    Tune(eBarrierType::ICE, 0.5f, 5.0f);
    BaseEnemy* k = SpawnAt(eEnemyType::HeavyFoot, {0, 0, 0});
    const float fLife = k->Life();
    BaseTower* a = Place(eTowerType::Ice, 0);
    BaseTower* b = Place(eTowerType::Ice, 1);
    m_engine->Run(15);
    // Levels 1 and 2 make level 2: 15 damage, every 1.5 s once the running half second is over.
    m_kTowers->UpgradeTower(a);
    m_kTowers->UpgradeTower(b);
    m_kTowers->UpgradeTower(b);
    m_engine->Run(15);
    EXPECT_FLOAT_EQ(k->Life(), fLife - 15);
    m_engine->Run(89);
    EXPECT_FLOAT_EQ(k->Life(), fLife - 15);
    m_engine->Run(1);
    EXPECT_FLOAT_EQ(k->Life(), fLife - 30);
}

TEST_F(Barriers, ARingOfLinksFormsOnePairMoreThanThePoolHoldsAndStillGetsIt) {
    // Three slots, so pools of two; the closed ring of links makes three pairs.
    Load({{-1, 2, 0}, {1, 2, 0}, {0, 0, 0}}, 3);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_kBarriers->PoolOf(eBarrierType::ICE)->Pool().size(), 2u);
    Link({{0, 1}, {1, 2}, {2, 0}});
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) Place(eTowerType::Ice, i);
    EXPECT_EQ(Pairs(), (V{"1-0", "2-1", "2-0"}));
    EXPECT_EQ(m_kBarriers->PoolOf(eBarrierType::ICE)->Pool().size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Log, "BarrierManager - GetTowerBarrier(). Every ICE barrier is in use"));
    // The grown copy is a full barrier: it knows the controller and attacks.
    for (BaseBarrier* b : m_kBarriers->ActiveBarriers()) EXPECT_EQ(b->GameplayManager(), m_kGm);
    // Freed barriers are reused before the pool grows again.
    for (int i = 0; i < 3; ++i) Remove(i);
    for (int i = 0; i < 3; ++i) Place(eTowerType::Ice, i);
    EXPECT_EQ(Pairs().size(), 3u);
    EXPECT_EQ(m_kBarriers->PoolOf(eBarrierType::ICE)->Pool().size(), 3u);
}

}  // namespace
}  // namespace duskmere
