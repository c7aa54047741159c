// The match controller without rings, enemies or spawner: pause slot, fast forward, lives,
// arrivals at the centre, stars and what a win writes into the profile.

#include "game/match/GameplayManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/PlayerBase.h"
#include "game/waves/SpawnManager.h"
#include "tests/game/match/MatchFixture.h"

namespace duskmere {
namespace {

using P = eGameplayPauses;

class Controller : public test::MatchFixture {
protected:
    // Loads a match scene holding the controller, the store and the player base for level
    // iLevel, and steps until the controller is ready.
    void Load(int iLevel = 0) {
        m_engine->Scenes().Register("Board_W1_L1", [](engine::Scene&) {});
        m_engine->Scenes().Register("Match", [this](engine::Scene&) {
            engine::GameObject* o = m_engine->CreateGameObject("GameplayManager");
            m_kGm = o->AddComponent<GameplayManager>();
            m_kGm->SetStarsLimits({0.0f, 0.5f, 1.0f});
            m_kStore = m_engine->CreateGameObject("Store")->AddComponent<MatchStoreManager>();
            m_kBase = m_engine->CreateGameObject("PlayerBase")->AddComponent<PlayerBase>();
            m_kGm->SetMatchStoreManager(m_kStore);
            m_kGm->SetPlayerBase(m_kBase);
        });
        LoadingData::Of(*m_engine).SetGameplayLevel(iLevel);
        ASSERT_TRUE(m_engine->Scenes().Load("Match"));
        EXPECT_TRUE(m_kGm->IsLoading());
        EXPECT_FALSE(m_kBase->GetGameObject()->ActiveSelf());
        for (int i = 0; i < 10 && m_kGm->IsLoading(); ++i) m_engine->Step();
        ASSERT_FALSE(m_kGm->IsLoading());
        Record();
    }

    // Writes every controller event into m_sLog, one word each.
    void Record() {
        m_kGm->OnPause.Subscribe([this](P e) { m_sLog += "pause:" + std::string(ToString(e)) + " "; });
        m_kGm->OnResume.Subscribe([this](P e) { m_sLog += "resume:" + std::string(ToString(e)) + " "; });
        m_kGm->OnStartFastForward.Subscribe([this] { m_sLog += "ff-on "; });
        m_kGm->OnFinishFastForward.Subscribe([this] { m_sLog += "ff-off "; });
        m_kGm->OnLifeChanged.Subscribe([this](int i) { m_sLog += "life:" + std::to_string(i) + " "; });
        m_kGm->OnMatchStart.Subscribe([this] { m_sLog += "start "; });
        m_kGm->OnMatchEnd.Subscribe([this](bool b) { m_sLog += b ? "success " : "gameover "; });
    }

    GameplayManager* m_kGm = nullptr;
    MatchStoreManager* m_kStore = nullptr;
    PlayerBase* m_kBase = nullptr;
    std::string m_sLog;
};

TEST_F(Controller, ReadsTheLevelAndShowsThePlayerBaseOnceLoaded) {
    UseLevels({test::Level(), test::Level(), test::Level(), test::Level(), test::Level(7), test::Level()});
    Load(4);
    EXPECT_EQ(m_kGm->Level(), 4);
    EXPECT_EQ(m_kGm->World(), 1);
    EXPECT_EQ(m_kGm->LevelData().Lives(), 7);
    EXPECT_TRUE(m_kBase->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(m_kGm->Center(), m_kBase->GetTransform());
}

struct PauseCase {
    const char* name;
    std::vector<std::pair<bool, P>> ops;  // true: Pause, false: Resume
    P expected;
    std::string events;
};

TEST_F(Controller, PauseSlotCombinations) {
    UseLevels({test::Level()});
    Load();
    const PauseCase cases[] = {
        {"each kind from none", {{true, P::Rotation}}, P::Rotation, "pause:Rotation "},
        {"tactic from none", {{true, P::Tactic}}, P::Tactic, "pause:Tactic "},
        {"tactic refused while rotating", {{true, P::Rotation}, {true, P::Tactic}}, P::Rotation, "pause:Rotation "},
        {"tactic refused while tactic", {{true, P::Tactic}, {true, P::Tactic}}, P::Tactic, "pause:Tactic "},
        {"pause replaces tactic", {{true, P::Tactic}, {true, P::Pause}}, P::Pause, "pause:Tactic pause:Pause "},
        {"rotation replaces pause", {{true, P::Pause}, {true, P::Rotation}}, P::Rotation, "pause:Pause pause:Rotation "},
        {"replaced kind's resume ignored",
         {{true, P::Rotation}, {true, P::Pause}, {false, P::Rotation}},
         P::Pause,
         "pause:Rotation pause:Pause "},
        {"then the menu resumes",
         {{true, P::Rotation}, {true, P::Pause}, {false, P::Rotation}, {false, P::Pause}},
         P::NONE,
         "pause:Rotation pause:Pause resume:Pause "},
        {"tactic replaced by pause ends with the menu",
         {{true, P::Tactic}, {true, P::Pause}, {false, P::Pause}, {false, P::Tactic}},
         P::NONE,
         "pause:Tactic pause:Pause resume:Pause "},
        {"same kind again raises again", {{true, P::Pause}, {true, P::Pause}}, P::Pause, "pause:Pause pause:Pause "},
        {"resume of another kind ignored", {{true, P::Tactic}, {false, P::Rotation}}, P::Tactic, "pause:Tactic "},
        {"resume while running ignored", {{false, P::Pause}}, P::NONE, ""},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to running without events in the log.
        if (m_kGm->IsPaused()) m_kGm->Resume(m_kGm->CurrentPause());
        m_sLog.clear();
        for (auto [bPause, eKind] : c.ops) bPause ? m_kGm->Pause(eKind) : m_kGm->Resume(eKind);
        EXPECT_EQ(m_kGm->CurrentPause(), c.expected);
        EXPECT_EQ(m_kGm->IsPaused(), c.expected != P::NONE);
        EXPECT_EQ(m_sLog, c.events);
    }
}

TEST_F(Controller, HandlersSeeThePauseStateOfTheRules) {
    UseLevels({test::Level()});
    Load();
    std::vector<bool> abSeen;
    m_kGm->OnPause.Subscribe([&](P) { abSeen.push_back(m_kGm->IsPaused()); });
    m_kGm->OnResume.Subscribe([&](P) { abSeen.push_back(m_kGm->IsPaused()); });
    m_kGm->Pause(P::Rotation);
    m_kGm->Resume(P::Rotation);
    EXPECT_EQ(abSeen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(m_kGm->IsPaused());
}

TEST_F(Controller, MenuPauseSwitchesFastForwardOffFirstOtherKindsKeepIt) {
    UseLevels({test::Level()});
    Load();
    m_kGm->ToggleFastForward();
    EXPECT_EQ(m_engine->Time().TimeScale(), 4.0f);
    EXPECT_TRUE(m_kGm->IsInFastForward());
    m_kGm->Pause(P::Rotation);
    m_kGm->Resume(P::Rotation);
    m_kGm->Pause(P::Tactic);
    EXPECT_EQ(m_engine->Time().TimeScale(), 4.0f);
    m_kGm->Pause(P::Pause);
    EXPECT_EQ(m_engine->Time().TimeScale(), 1.0f);
    EXPECT_EQ(m_sLog, "ff-on pause:Rotation resume:Rotation pause:Tactic ff-off pause:Pause ");
    m_sLog.clear();
    m_kGm->ToggleFastForward();
    m_kGm->ToggleFastForward();
    EXPECT_EQ(m_sLog, "ff-on ff-off ");
}

TEST_F(Controller, AuthoredFastForwardScale) {
    UseLevels({test::Level()});
    Load();
    m_kGm->SetFastForwardTimeScale(2.5f);
    m_kGm->FastTimeScale();
    EXPECT_EQ(m_engine->Time().TimeScale(), 2.5f);
    m_kGm->GameOver();
    EXPECT_EQ(m_engine->Time().TimeScale(), 1.0f);
    EXPECT_EQ(m_sLog, "ff-on ff-off gameover ");
}

TEST_F(Controller, ALevelWithoutWavesSucceedsOnTheFirstFrameOfTheMatch) {
    UseLevels({test::Level()});
    Load();
    m_kGm->StartMatch();
    EXPECT_EQ(m_sLog, "start success ");
    EXPECT_EQ(m_kGm->Lives(), 20);
    EXPECT_EQ(m_kStore->Coins(), 100);
    m_engine->Run(3);
    EXPECT_EQ(m_sLog, "start success ");
}

TEST_F(Controller, ArrivalsAtTheCentre) {
    UseLevels({test::Level(7)});
    Load();
    m_kGm->InitialSetup();
    const int iMisstep = EnemyDataManager::GetEnemy(eEnemyType::Misstep).Damage();
    const int iBigFoot = EnemyDataManager::GetEnemy(eEnemyType::BigFoot).Damage();
    ASSERT_GT(iMisstep, 0);
    m_kGm->EnemyReachedCenter(eEnemyType::Misstep);
    EXPECT_EQ(m_kGm->Lives(), 7 + iMisstep);
    m_kGm->EnemyReachedCenter(eEnemyType::BigFoot);
    EXPECT_EQ(m_kGm->Lives(), 7 + iMisstep - iBigFoot);
    m_sLog.clear();
    m_kGm->ChangeLife(7 - m_kGm->Lives());
    m_sLog.clear();
    m_kGm->EnemyReachedCenter(eEnemyType::HeavyFootBoss);
    EXPECT_EQ(m_sLog, "life:-7 gameover ");
    EXPECT_EQ(m_kGm->Lives(), 0);
}

TEST_F(Controller, EveryBossTakesAllLives) {
    UseLevels({test::Level(5)});
    Load();
    for (eEnemyType e : {eEnemyType::SplitBoss, eEnemyType::GhostBoss, eEnemyType::GeneratorBoss,
                         eEnemyType::InhibitorBoss, eEnemyType::DestroyerBoss, eEnemyType::HeavyFootBoss}) {
        m_kGm->InitialSetup();
        m_sLog.clear();
        m_kGm->EnemyReachedCenter(e);
        EXPECT_EQ(m_sLog, "life:-5 gameover ") << ToString(e);
    }
}

TEST_F(Controller, ArrivalsBelowZeroLivesAreIgnoredAtZeroTheyApply) {
    UseLevels({test::Level(1)});
    Load();
    m_kGm->InitialSetup();
    m_kGm->ChangeLife(-1);  // 0
    m_sLog.clear();
    m_kGm->EnemyReachedCenter(eEnemyType::HalfStep);  // applies: -1
    EXPECT_EQ(m_kGm->Lives(), -1);
    m_kGm->EnemyReachedCenter(eEnemyType::HalfStep);
    m_kGm->EnemyReachedCenter(eEnemyType::Misstep);
    EXPECT_EQ(m_kGm->Lives(), -1);
    EXPECT_EQ(m_sLog, "life:-1 gameover ");
}

TEST_F(Controller, StarsFromTheLivesLeft) {
    const std::pair<int, int> cases[] = {{20, 3}, {10, 2}, {9, 1}, {1, 1}};
    for (auto [iLives, iStars] : cases) {
        SCOPED_TRACE(iLives);
        TearDown();
        SetUp();
        UseLevels({test::Level(20)});
        Load();
        m_kGm->InitialSetup();
        m_kGm->ChangeLife(iLives - 20);
        m_kGm->Success();
        EXPECT_EQ(m_kGm->Stars(), iStars);
        EXPECT_EQ(DataManager::GetLevelStars(0), iStars);
    }
}

TEST_F(Controller, SuccessSuspendsTheMatchClockAndStopsTheRoutine) {
    UseLevels({test::Level()});
    Load();
    m_kGm->StartMatch();
    const float fTimer = m_kGm->GameTimer();
    m_engine->Run(5);
    EXPECT_EQ(m_kGm->GameTimer(), fTimer);
}

TEST_F(Controller, AWinWritesTheProfileAndUnlocksOnce) {
    UseLevels({test::Level(20, "Power"), test::Level(20, "Power")});
    DataManager::Load();
    ASSERT_FALSE(DataManager::IsTowerUnlocked(eTowerType::Power));
    Load(0);
    m_kGm->StartMatch();
    EXPECT_EQ(m_kGm->TowerToUnlock(), eTowerType::Power);
    EXPECT_TRUE(DataManager::IsTowerUnlocked(eTowerType::Power));
    EXPECT_EQ(DataManager::NextLevel(), 1);

    // Saved: a fresh process reads it back.
    DataManager::ResetForTests();
    calyx::SaveLoad::ResetForTests();
    DataManager::Load();
    EXPECT_EQ(DataManager::NextLevel(), 1);
    EXPECT_EQ(DataManager::GetLevelStars(0), 3);
    EXPECT_TRUE(DataManager::IsTowerUnlocked(eTowerType::Power));

    // Level 1 unlocks the same tower: nothing to announce; it opens level 2.
    Load(1);
    m_kGm->StartMatch();
    EXPECT_EQ(m_kGm->TowerToUnlock(), eTowerType::INVALID);
    EXPECT_EQ(DataManager::NextLevel(), 2);

    // Winning level 0 again does not move the next level.
    Load(0);
    m_kGm->StartMatch();
    EXPECT_EQ(DataManager::NextLevel(), 2);
}

TEST_F(Controller, TheLastLevelDoesNotAdvance) {
    UseLevels(std::vector<nlohmann::json>(24, test::Level()));
    DataManager::Load();
    DataManager::SetNextLevel(23);
    Load(23);
    m_kGm->StartMatch();
    EXPECT_EQ(DataManager::NextLevel(), 23);
    EXPECT_EQ(DataManager::GetLevelStars(23), 3);
}

TEST_F(Controller, ALevelOutsideTheListIsLoggedAndNeverReady) {
    UseLevels({test::Level()});
    engine::LogCapture log;
    m_engine->Scenes().Register("Match", [this](engine::Scene&) {
        m_kGm = m_engine->CreateGameObject("GameplayManager")->AddComponent<GameplayManager>();
    });
    LoadingData::Of(*m_engine).SetGameplayLevel(3);
    m_engine->Scenes().Load("Match");
    m_engine->Run(3);
    EXPECT_TRUE(m_kGm->IsLoading());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameplayManager - OnCreate(). Level 3 is not in the level list"));
}

}  // namespace
}  // namespace duskmere

namespace duskmere {
namespace {

// With a spawner waiting out a long first wave, the match runs and its clock can be read.
class MatchClock : public Controller {
protected:
    void SetUp() override {
        Controller::SetUp();
        nlohmann::json level = test::Level();
        nlohmann::json spawn = {{"point", 0}, {"enemy", "HalfStep"}, {"delay", 1}};
        nlohmann::json wave = {{"number", 1}, {"delay", 1000}, {"spawns", nlohmann::json::array({spawn})}};
        level["waves"] = nlohmann::json::array({wave});
        UseLevels({level});
        m_engine->Scenes().Register("Board_W1_L1", [](engine::Scene&) {});
        m_engine->Scenes().Register("Match", [this](engine::Scene&) {
            m_kGm = m_engine->CreateGameObject("GameplayManager")->AddComponent<GameplayManager>();
            auto* kSpawner = m_engine->CreateGameObject("SpawnManager")->AddComponent<SpawnManager>();
            m_kGm->SetSpawnManager(kSpawner);
        });
        m_engine->Scenes().Load("Match");
        m_engine->Run(3);
        ASSERT_FALSE(m_kGm->IsLoading());
        m_kGm->StartMatch();
        ASSERT_TRUE(m_kGm->SpawnManager()->IsSpawning());
    }
};

TEST_F(MatchClock, StandsStillInEveryPauseAndRunsFourTimesFasterInFastForward) {
    constexpr float kStep = 1.0f / 60.0f;
    // The routine's first step ran inside StartMatch with the last frame's delta.
    EXPECT_NEAR(m_kGm->GameTimer(), kStep, 1e-6);
    m_engine->Run(60);
    EXPECT_NEAR(m_kGm->GameTimer(), 1.0f + kStep, 1e-4);
    for (P e : {P::Pause, P::Rotation, P::Tactic}) {
        m_kGm->Pause(e);
        const float fBefore = m_kGm->GameTimer();
        m_engine->Run(30);
        EXPECT_EQ(m_kGm->GameTimer(), fBefore) << ToString(e);
        m_kGm->Resume(e);
    }
    m_kGm->ToggleFastForward();
    float fBefore = m_kGm->GameTimer();
    m_engine->Run(60);
    EXPECT_NEAR(m_kGm->GameTimer() - fBefore, 4.0f, 1e-3);
    // A tactical pause keeps fast forward on but still holds the clock.
    m_kGm->Pause(P::Tactic);
    fBefore = m_kGm->GameTimer();
    m_engine->Run(10);
    EXPECT_EQ(m_kGm->GameTimer(), fBefore);
    EXPECT_TRUE(m_kGm->IsInFastForward());
}

}  // namespace
}  // namespace duskmere
