#pragma once
// A match built in code for enemy and spawner tests: the controller, the store, the enemy
// manager, the spawner and the rings' owner in the match scene, and a small board scene:
//
//   spawn point 0:  (10,0) -> (6,0)
//   outer ring 2:   one element (6,0) -> (4,0)                       (two-ring boards)
//   inner ring 1:   element A (4,0) -> (1,0), element B (0,4) -> (0,1)
//                   (one-ring boards: element A starts at (6,0) instead)
//   Bodrin at the origin. Waypoint offsets are 0, so enemies walk exactly onto waypoints.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/core/EnemyData.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/PlayerBase.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/waves/SpawnManager.h"
#include "game/waves/SpawnPoint.h"
#include "tests/game/match/MatchFixture.h"

namespace duskmere::test {

// {"point", "enemy", "delay"} entries.
inline nlohmann::json Spawn(const std::string& sEnemy, float fDelay, int iPoint = 0) {
    return {{"point", iPoint}, {"enemy", sEnemy}, {"delay", fDelay}};
}
inline nlohmann::json Wave(float fDelay, std::vector<nlohmann::json> akSpawns) {
    return {{"number", 1}, {"delay", fDelay}, {"spawns", akSpawns}};
}

// A level on the board with iRings rings, its waves given.
inline nlohmann::json EnemyLevel(int iRings, std::vector<nlohmann::json> akWaves, float fMoneyPerSkipSecond = 1.0f,
                                 int iLives = 20) {
    nlohmann::json j = Level(iLives);
    j["backgroundLevelName"] = iRings == 2 ? "Board_W1_L4" : "Board_W1_L1";
    j["circles"] = iRings;
    j["moneyPerSkipSecond"] = fMoneyPerSkipSecond;
    j["circleSlots"] = nlohmann::json::array();
    for (int i = 1; i <= iRings; ++i) j["circleSlots"].push_back({{"circleId", i}, {"slots", nlohmann::json::array()}});
    j["waves"] = akWaves;
    return j;
}

class EnemyMatch : public MatchFixture {
protected:
    // Loads the match for the level and steps until the controller and pools are ready.
    void LoadMatch(const nlohmann::json& kLevel) {
        UseLevels({kLevel});
        if (HasFatalFailure()) return;
        m_iRings = kLevel["circles"].get<int>();
        RegisterEnemyTemplates(*m_engine);
        if (m_fnBeforeLoad) m_fnBeforeLoad();
        m_engine->Scenes().Register(kLevel["backgroundLevelName"].get<std::string>(),
                                    [this](engine::Scene&) { BuildBoard(); });
        m_engine->Scenes().Register("Match", [this](engine::Scene&) { BuildMatch(); });
        LoadingData::Of(*m_engine).SetGameplayLevel(0);
        ASSERT_TRUE(m_engine->Scenes().Load("Match"));
        for (int i = 0; i < 60 && (m_kGm->IsLoading() || !m_kEnemies->IsLoaded()); ++i) m_engine->Step();
        ASSERT_FALSE(m_kGm->IsLoading());
        ASSERT_TRUE(m_kEnemies->IsLoaded());
    }

    void BuildMatch() {
        m_kGm = m_engine->CreateGameObject("GameplayManager")->AddComponent<GameplayManager>();
        m_kStore = m_engine->CreateGameObject("Store")->AddComponent<MatchStoreManager>();
        m_kBase = m_engine->CreateGameObject("PlayerBase")->AddComponent<PlayerBase>();
        m_kCircles = m_engine->CreateGameObject("Circles")->AddComponent<CirclesManager>();
        m_kEnemies = m_engine->CreateGameObject("Enemies")->AddComponent<EnemyManager>();
        m_kEnemies->m_afLevelMaxOffset = {0.0f};
        m_kEnemies->m_kMatchStoreManager = m_kStore;
        m_kSpawner = m_engine->CreateGameObject("Spawner")->AddComponent<SpawnManager>();
        m_kGm->SetMatchStoreManager(m_kStore);
        m_kGm->SetPlayerBase(m_kBase);
        m_kGm->SetCirclesManager(m_kCircles);
        m_kGm->SetEnemyManager(m_kEnemies);
        m_kGm->SetSpawnManager(m_kSpawner);
    }

    engine::Transform* Waypoint(engine::Transform* tParent, engine::Vector3 v) {
        engine::GameObject* o = m_engine->CreateGameObject("Waypoint", tParent);
        o->GetTransform()->SetPosition(v);
        return o->GetTransform();
    }
    PathElement* Element(engine::Transform* tRing, std::vector<engine::Vector3> av) {
        engine::GameObject* o = m_engine->CreateGameObject("PathElement", tRing);
        auto* e = o->AddComponent<PathElement>();
        PathElement::TransformList at;
        for (auto v : av) at.emplace_back(Waypoint(o->GetTransform(), v));
        e->SetPath(std::move(at));
        return e;
    }
    // A ring with its path elements and three slots.
    Circle* Ring(int iIndex, std::vector<std::vector<engine::Vector3>> aav) {
        engine::GameObject* o = m_engine->CreateGameObject("Ring" + std::to_string(iIndex));
        std::vector<engine::Ref<PathElement>> ak;
        for (auto& av : aav) ak.emplace_back(Element(o->GetTransform(), av));
        auto* c = o->AddComponent<Circle>();
        c->m_iCircleIndex = iIndex;
        c->SetPathElements(std::move(ak));
        auto* kSlots = o->AddComponent<SlotsManager>();
        std::vector<engine::Ref<Slot>> akSlots;
        for (int i = 0; i < 3; ++i) {
            auto* s = m_engine->CreateGameObject("Slot", o->GetTransform())->AddComponent<Slot>();
            s->Setup(kSlots, nullptr, nullptr, nullptr, nullptr, nullptr);
            akSlots.emplace_back(s);
        }
        kSlots->SetSlots(std::move(akSlots));
        kSlots->SetCircle(c);
        c->SetSlotsManager(kSlots);
        return c;
    }

    void BuildBoard() {
        m_akRings.clear();
        if (m_iRings == 2) {
            m_akRings.push_back(Ring(1, {{{4, 0, 0}, {1, 0, 0}}, {{0, 4, 0}, {0, 1, 0}}}));
            m_akRings.push_back(Ring(2, {{{6, 0, 0}, {4, 0, 0}}}));
        } else {
            m_akRings.push_back(Ring(1, {{{6, 0, 0}, {1, 0, 0}}, {{0, 4, 0}, {0, 1, 0}}}));
        }
        engine::GameObject* o = m_engine->CreateGameObject("SpawnPoint0");
        m_kPoint = o->AddComponent<SpawnPoint>();
        m_kPoint->m_iID = 0;
        m_kPoint->m_atPath = {Waypoint(o->GetTransform(), {10, 0, 0}), Waypoint(o->GetTransform(), {6, 0, 0})};
        if (m_fnAfterBoard) m_fnAfterBoard();
    }

    // A free-standing path of world points, for enemies spawned by hand.
    WaypointPath Path(std::vector<engine::Vector3> av) {
        engine::GameObject* o = m_engine->CreateGameObject("Path");
        WaypointPath at;
        for (auto v : av) at.emplace_back(Waypoint(o->GetTransform(), v));
        return at;
    }

    BaseEnemy* SpawnAt(eEnemyType e, engine::Vector3 v) {
        return m_kEnemies->SpawnEnemyOnPath(Path({v, v + engine::Vector3{0, 100, 0}}), nullptr, e);
    }

    // Steps until the predicate holds; false after iMax frames.
    template <class F>
    bool StepUntil(F f, int iMax = 2000) {
        for (int i = 0; i < iMax; ++i) {
            if (f()) return true;
            m_engine->Step();
        }
        return f();
    }

    static const EnemyData& Data(eEnemyType e) { return EnemyDataManager::GetEnemy(e); }

    // Runs after the templates are registered, before the match loads.
    std::function<void()> m_fnBeforeLoad;
    // Runs at the end of the board's builder, for board objects a test adds.
    std::function<void()> m_fnAfterBoard;
    int m_iRings = 1;
    GameplayManager* m_kGm = nullptr;
    MatchStoreManager* m_kStore = nullptr;
    PlayerBase* m_kBase = nullptr;
    CirclesManager* m_kCircles = nullptr;
    EnemyManager* m_kEnemies = nullptr;
    SpawnManager* m_kSpawner = nullptr;
    SpawnPoint* m_kPoint = nullptr;
    std::vector<Circle*> m_akRings;
};

}  // namespace duskmere::test
