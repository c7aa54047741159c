// The greedy bot on the real match scene: where it builds, what it pays, and the profile's
// gates on upgrading.

#include <gtest/gtest.h>

#include "engine/input/EventInputSource.h"
#include "game/boot/RegisterGame.h"
#include "game/bots/GreedyBot.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/StartTowers.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"
#include "tests/game/match/MatchFixture.h"

namespace duskmere {
namespace {

class GreedyBotTest : public test::MatchFixture {
protected:
    // One ring, slots 0..iSlots-1 open from the start, one late enemy so the match lasts.
    void Start(int iMoney, int iSlots, test::TowerCosts kCosts = {{"Base", {50, 30, 40}}}) {
        nlohmann::json level = test::Level(20, "", iMoney);
        level["userTowers"] = 0;
        for (int i = 0; i < iSlots; ++i) level["circleSlots"][0]["slots"].push_back({{"slotId", i}, {"wave", 0}});
        level["waves"] = {{{"number", 1},
                           {"delay", 120},
                           {"spawns", {{{"point", 0}, {"enemy", "HalfStep"}, {"delay", 1.0}}}}}};
        UseLevels({level}, kCosts);
        m_frame = 0;
        m_engine->Random().Seed(1);
        m_engine->SetInputSource(&m_input);
        RegisterGame(*m_engine, m_kContent);
        LoadingData::Of(*m_engine).SetGameplayLevel(0);
        m_engine->Scenes().Load(kGameLevelScene);
        m_match = m_engine->Scenes().FindFirst<GameplayManager>();
        ASSERT_NE(m_match, nullptr);
        for (int i = 0; i < 600 && m_match->IsLoading(); ++i) m_engine->Step();
        ASSERT_FALSE(m_match->IsLoading());
        m_match->MatchStoreManager()->SetAvailableTowers(
            DefaultStartTowers(m_match->LevelData(), DataManager::UnlockedTowers()));
        m_match->StartMatch();
    }
    void TearDown() override {
        if (m_engine) m_engine->SetInputSource(nullptr);
        test::MatchFixture::TearDown();
    }

    void Play(int iFrames) {
        for (int i = 0; i < iFrames; ++i) {
            BotContext c{*m_engine, *m_match, m_input, m_frame++};
            m_bot.Step(c);
            m_engine->Step();
            ASSERT_GE(m_match->MatchStoreManager()->Coins(), 0);
        }
    }

    engine::QueuedInput m_input;
    GameplayManager* m_match = nullptr;
    GreedyBot m_bot;
    int m_frame = 0;
};

TEST_F(GreedyBotTest, BuildsOnTheOpenSlotCoveringMostOfTheRouteAndPaysTheStore) {
    Start(50 + 49, 4);
    Play(120);
    TowerManager* towers = m_match->TowerManager();
    ASSERT_EQ(towers->ActiveTowers().size(), 1u);  // 49 coins do not buy a second one
    EXPECT_EQ(m_match->MatchStoreManager()->Coins(), 49);
    const BaseTower* tower = towers->ActiveTowers()[0];
    ASSERT_NE(tower->Slot(), nullptr);
    const auto route = EnemyRoute(*m_match);
    ASSERT_FALSE(route.empty());
    const float built = RouteCoverage(route, SlotPosition(*tower->Slot()), tower->ShootDistance());
    EXPECT_GT(built, 0.0f);
    int open = 0;
    for (const auto& ref : m_match->CirclesManager()->AllSlots()) {
        const Slot* s = ref.Get();
        if (!s || !s->GetGameObject()->ActiveInHierarchy()) continue;
        ++open;
        EXPECT_GE(built, RouteCoverage(route, SlotPosition(*s), tower->ShootDistance()) - 1e-4f);
    }
    EXPECT_EQ(open, 4);
}

TEST_F(GreedyBotTest, FillsTheSlotsThenUpgradesOnlyWhereTheProfileAllows) {
    for (bool bTutorials : {false, true}) {
        SCOPED_TRACE(bTutorials);
        TearDown();
        SetUp();
        if (bTutorials) DataManager::UnlockAllTutorials();
        Start(2 * 50 + 30, 2);
        Play(240);
        TowerManager* towers = m_match->TowerManager();
        ASSERT_EQ(towers->ActiveTowers().size(), 2u);
        int upgrades = 0;
        for (const BaseTower* t : towers->ActiveTowers()) upgrades += t->CurrentUpgrade();
        EXPECT_EQ(upgrades, bTutorials ? 1 : 0);
        EXPECT_EQ(m_match->MatchStoreManager()->Coins(), bTutorials ? 0 : 30);
    }
}

}  // namespace
}  // namespace duskmere
