#pragma once
// A match for the tower kinds: the enemy fixture's match and board with the shipped enemy
// kinds (TinyWings and AngryBird fly, the inhibitor is a boss), enemies that stand still
// where a test puts them, and towers built from the shipped templates straight onto the ring's slots (no tower
// manager: these tests look at one tower at a time).
// Enemies stand on a path towards the origin, so the one nearer the origin is the more
// advanced whatever its distance to a tower.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/enemies/BaseEnemy.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerTemplates.h"
#include "tests/game/enemies/EnemyMatchFixture.h"
#include "tests/game/towers/TowerMatchFixture.h"

namespace duskmere::test {

inline constexpr eEnemyType kFlyingKind = eEnemyType::TinyWings;
// A flyer with armour and life enough to survive a few hits.
inline constexpr eEnemyType kToughFlyingKind = eEnemyType::AngryBird;

class TowerKindsMatch : public EnemyMatch {
protected:
    // Loads a one-ring match whose pools hold walkers, flyers and the inhibitor boss.
    void LoadKindsMatch() {
        auto fnBefore = m_fnBeforeLoad;
        m_fnBeforeLoad = [this, fnBefore] {
            RegisterTowerTemplates(*m_engine);
            if (fnBefore) fnBefore();
        };
        std::vector<nlohmann::json> akSpawns;
        for (int i = 0; i < 8; ++i) {
            akSpawns.push_back(Spawn("HalfStep", 1000));
            akSpawns.push_back(Spawn("TinyWings", 1000));
            akSpawns.push_back(Spawn("BigFoot", 1000));
            akSpawns.push_back(Spawn("AngryBird", 1000));
            akSpawns.push_back(Spawn("HeavyFoot", 1000));
        }
        akSpawns.push_back(Spawn("InhibitorBoss", 1000));
        LoadMatch(EnemyLevel(1, {Wave(1000, akSpawns)}));
    }

    // An enemy of the kind standing still at v, on a path towards the origin.
    BaseEnemy* Stand(eEnemyType e, engine::Vector3 v) {
        BaseEnemy* k = m_kEnemies->SpawnEnemyOnPath(Path({v, {0, 0, 0}}), nullptr, e);
        EXPECT_NE(k, nullptr) << "no pool for " << ToString(e);
        if (k) k->SetSpeed(0);
        return k;
    }

    // A tower of the kind, built from its template, placed on the next free slot of the ring
    // with the slot moved to v.
    BaseTower* Tower(eTowerType e, engine::Vector3 v) {
        const auto& akSlots = m_akRings[0]->SlotsManager()->Slots();
        if (m_iNextSlot >= akSlots.size()) {
            ADD_FAILURE() << "no slot left";
            return nullptr;
        }
        Slot* kSlot = akSlots[m_iNextSlot++].Get();
        kSlot->GetTransform()->SetPosition(v);
        engine::GameObject* o = m_engine->Instantiate(TowerDataManager::GetTemplateLocation(e));
        BaseTower* t = o ? o->GetComponent<BaseTower>() : nullptr;
        EXPECT_NE(t, nullptr) << "no template for " << ToString(e);
        if (!t) return nullptr;
        t->Init(m_kGm);
        t->Activate(kSlot);
        kSlot->SetTowerOnSlot(t);
        m_akTowers.push_back(t);
        return t;
    }

    // The match's pause, forwarded to the towers built here as the tower manager would.
    void PauseMatch(eGameplayPauses e) {
        m_kGm->Pause(e);
        for (BaseTower* t : m_akTowers) t->Pause(e);
    }
    void ResumeMatch(eGameplayPauses e) {
        m_kGm->Resume(e);
        for (BaseTower* t : m_akTowers) t->Resume(e);
    }

    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) m_engine->Step();
    }
    // Frames in fSeconds of scaled time at the fixed step.
    static int Frames(float fSeconds) { return static_cast<int>(fSeconds * 60.0f + 0.5f); }

    static const TowerLevelData& Level0(eTowerType e) { return TowerDataManager::GetTower(e).Levels().at(0); }

    std::size_t m_iNextSlot = 0;
    std::vector<BaseTower*> m_akTowers;
};

}  // namespace duskmere::test
