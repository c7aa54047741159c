#pragma once
// The enemy match with pools for every kind, a tower field a test fills by hand, and the
// board's boss routes and split landings on the fixture's small board:
//
//   ghost paths:     two of 8 waypoints from (20,k) to (13,k), k = 0 and 1 (far from the rings)
//   generator paths: (20,5)->(18,5), (18,5)->(16,5), (16,5)->(14,5), then the rings
//   inhibitor path:  (0,-8) -> (0,-1)
//   split landings:  node n on ring n % 2, element 0, waypoint 0 (one record per node 0..14)

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/enemies/ITowerField.h"
#include "game/rings/EnemyRoutes.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere::test {

// Towers as plain records: what the bosses and the Parasol ask, answered from lists.
class FakeTowerField : public ITowerField {
public:
    bool HasTowers() const override { return !m_akTowers.empty(); }
    std::optional<Placed> ClosestTower(engine::Vector3 vPos) const override {
        std::optional<Placed> best;
        for (const Placed& k : m_akTowers)
            if (!best || engine::Vector3::Distance(k.vPosition, vPos) < engine::Vector3::Distance(best->vPosition, vPos))
                best = k;
        return best;
    }
    bool IsStillPlaced(const Placed& k) const override { return Find(k) != m_akTowers.end(); }
    void DestroyTower(const Placed& k) override {
        auto it = Find(k);
        if (it == m_akTowers.end()) return;
        m_akDestroyed.push_back(*it);
        m_akTowers.erase(it);
    }
    const std::vector<eTowerType>& TowersTypeOnBattlefield() const override { return m_aeKinds; }
    void InhibitTowers(eTowerType e, float f) override { m_akInhibited.push_back({e, f}); }
    bool IsMissileArriving(engine::Vector3 vPos, float fDistance) const override {
        return m_ovMissile && engine::Vector3::Distance(*m_ovMissile, vPos) <= fDistance;
    }

    Placed& Add(engine::Vector3 v) {
        m_akTowers.push_back({reinterpret_cast<const void*>(m_akTowers.size() + 1), ++m_uPlacements, v, v});
        return m_akTowers.back();
    }

    std::vector<Placed> m_akTowers;
    std::vector<Placed> m_akDestroyed;
    std::vector<eTowerType> m_aeKinds;
    std::vector<std::pair<eTowerType, float>> m_akInhibited;
    std::optional<engine::Vector3> m_ovMissile;
    std::uint64_t m_uPlacements = 0;

private:
    std::vector<Placed>::const_iterator Find(const Placed& k) const {
        for (auto it = m_akTowers.begin(); it != m_akTowers.end(); ++it)
            if (it->kTower == k.kTower && it->uPlacement == k.uPlacement) return it;
        return m_akTowers.end();
    }
    std::vector<Placed>::iterator Find(const Placed& k) {
        for (auto it = m_akTowers.begin(); it != m_akTowers.end(); ++it)
            if (it->kTower == k.kTower && it->uPlacement == k.uPlacement) return it;
        return m_akTowers.end();
    }
};

class EnemyKindsMatch : public EnemyMatch {
protected:
    // A match on the iRings board whose pools hold every kind; waves never start.
    void LoadKinds(int iRings = 2, bool bRoutes = true) {
        std::vector<nlohmann::json> akSpawns;
        for (int i = 0; i < kEnemyTypeCount; ++i)
            for (int n = 0; n < 4; ++n) akSpawns.push_back(Spawn(std::string(ToString(static_cast<eEnemyType>(i))), 1000));
        if (bRoutes) m_fnAfterBoard = [this] { BuildRoutes(); };
        LoadMatch(EnemyLevel(iRings, {Wave(1000, akSpawns)}));
        if (HasFatalFailure()) return;
        m_kEnemies->SetTowerField(&m_kField);
    }

    void BuildRoutes() {
        engine::GameObject* o = m_engine->CreateGameObject("EnemyRoutes");
        m_kRoutes = o->AddComponent<EnemyRoutes>();
        for (float k : {0.0f, 1.0f}) {
            EnemyRoutes::Route r;
            for (int i = 0; i < 8; ++i) r.emplace_back(Waypoint(o->GetTransform(), {20.0f - i, k, 0}));
            m_kRoutes->m_akGhostPaths.push_back(r);
        }
        for (float x : {20.0f, 18.0f, 16.0f})
            m_kRoutes->m_akGeneratorPaths.push_back(
                {Waypoint(o->GetTransform(), {x, 5, 0}), Waypoint(o->GetTransform(), {x - 2, 5, 0})});
        m_kRoutes->m_kInhibitorPath = {Waypoint(o->GetTransform(), {0, -8, 0}), Waypoint(o->GetTransform(), {0, -1, 0})};
        for (int n = 0; n < 15; ++n) m_kRoutes->m_akSplitLandings.push_back({n % m_iRings, 0, 0});
    }

    // An enemy of the kind sent down a path far from the rings, standing still at v.
    BaseEnemy* Standing(eEnemyType e, engine::Vector3 v) {
        BaseEnemy* k = SpawnAt(e, v);
        EXPECT_NE(k, nullptr) << ToString(e);
        if (k) k->SetSpeed(0);
        return k;
    }

    void StepSeconds(float f) {
        for (int i = 0, n = static_cast<int>(f * 60.0f + 0.5f); i < n; ++i) m_engine->Step();
    }

    FakeTowerField m_kField;
    EnemyRoutes* m_kRoutes = nullptr;
};

}  // namespace duskmere::test
