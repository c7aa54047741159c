#pragma once
// A match for the tower kinds: the enemy fixture's match and board, with a flying stand-in
// for the flying kinds (TinyWings), and enemies that stand still where a test puts them.
// Enemies stand on a path towards the origin, so the one nearer the origin is the more
// advanced whatever its distance to a tower.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "game/enemies/BaseEnemy.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere::test {

// The flying kinds have no class of their own yet; this one flies and is otherwise plain.
class FlyingTestEnemy : public BaseEnemy {
public:
    bool IsFlying() const override { return true; }
};

inline constexpr eEnemyType kFlyingKind = eEnemyType::TinyWings;

class TowerKindsMatch : public EnemyMatch {
protected:
    // Loads a one-ring match whose pools hold walkers, flyers and the inhibitor boss.
    void LoadKindsMatch() {
        auto fnBefore = m_fnBeforeLoad;
        m_fnBeforeLoad = [this, fnBefore] {
            m_engine->Templates().Register(EnemyDataManager::GetTemplateLocation(kFlyingKind),
                                           [](engine::GameObject& oRoot) {
                                               auto* e = oRoot.AddComponent<FlyingTestEnemy>();
                                               e->m_eEnemyType = kFlyingKind;
                                               engine::GameObject* oHit = oRoot.GetEngine().CreateGameObject(
                                                   "HitTarget", oRoot.GetTransform());
                                               e->m_tHitTarget = oHit->GetTransform();
                                           });
            if (fnBefore) fnBefore();
        };
        std::vector<nlohmann::json> akSpawns;
        for (int i = 0; i < 8; ++i) {
            akSpawns.push_back(Spawn("HalfStep", 1000));
            akSpawns.push_back(Spawn("TinyWings", 1000));
            akSpawns.push_back(Spawn("BigFoot", 1000));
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
};

}  // namespace duskmere::test
