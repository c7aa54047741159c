#pragma once
// The enemy match fixture with a tower manager, every tower kind unlocked unless told
// otherwise, three slots on ring 1; TinyWings is the shipped flyer. Enemies are placed by
// hand and stand still (speed 0) so distances are exact.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/profile/DataManager.h"
#include "game/towers/BaseTower.h"
#include "game/towers/Projectile.h"
#include "game/towers/TowerManager.h"
#include "game/towers/TowerTemplates.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere::test {

// Counts its shots, to read the shot timer from outside.
class CountingTower : public BaseTower {
public:
    void Shoot() override {
        ++m_iShots;
        BaseTower::Shoot();
    }
    int m_iShots = 0;
};

inline calyx::SpriteAnimationDataPtr OneFrameClip() {
    auto k = std::make_shared<calyx::SpriteAnimationData>();
    k->m_asFrames.push_back(engine::MakeSprite("enemies/HalfStep/walk_0"));
    k->m_iFPS = 8;
    return k;
}

class TowerMatch : public EnemyMatch {
protected:
    // A level using HalfStep and TinyWings (waves never start: the match is not started).
    nlohmann::json TowerLevel() {
        std::vector<nlohmann::json> akSpawns = {Spawn("HalfStep", 0), Spawn("TinyWings", 0)};
        for (const std::string& s : m_asExtraKinds) akSpawns.push_back(Spawn(s, 0));
        nlohmann::json j = EnemyLevel(1, {Wave(1000, akSpawns)});
        j["circleSlots"] = {{{"circleId", 1},
                             {"slots", {{{"slotId", 0}, {"wave", 0}}, {{"slotId", 1}, {"wave", 0}},
                                        {{"slotId", 2}, {"wave", 0}}}}}};
        return j;
    }

    void LoadTowerMatch(std::vector<eTowerType> aeUnlocked = {}) {
        nlohmann::json kLevel = TowerLevel();
        UseLevels({kLevel});
        if (HasFatalFailure()) return;
        m_iRings = 1;
        RegisterEnemyTemplates(*m_engine);
        for (int i = 0; i < kTowerTypeCount; ++i) {
            const auto eKind = static_cast<eTowerType>(i);
            TowerBehaviourFactory fn = [](engine::GameObject& o) { return o.AddComponent<BaseTower>(); };
            for (auto& [eOverride, fnOverride] : m_akBehaviours)
                if (eOverride == eKind) fn = fnOverride;
            RegisterTowerTemplate(*m_engine, eKind, fn);
        }
        if (aeUnlocked.empty())
            DataManager::UnlockAllTowers();
        else
            for (eTowerType e : aeUnlocked) DataManager::UnlockTower(e);
        m_engine->Scenes().Register(kLevel["backgroundLevelName"].get<std::string>(),
                                    [this](engine::Scene&) { BuildBoard(); });
        m_engine->Scenes().Register("Match", [this](engine::Scene&) {
            BuildMatch();
            m_kTowers = m_engine->CreateGameObject("Towers")->AddComponent<TowerManager>();
            m_kTowers->SetGameplayManager(m_kGm);
            m_kGm->SetTowerManager(m_kTowers);
        });
        LoadingData::Of(*m_engine).SetGameplayLevel(0);
        ASSERT_TRUE(m_engine->Scenes().Load("Match"));
        for (int i = 0; i < 60 && (m_kGm->IsLoading() || !m_kTowers->IsLoaded()); ++i) m_engine->Step();
        ASSERT_FALSE(m_kGm->IsLoading());
        ASSERT_TRUE(m_kTowers->IsLoaded());
        std::vector<eTowerType> aeAll;
        for (int i = 0; i < kTowerTypeCount; ++i) aeAll.push_back(static_cast<eTowerType>(i));
        m_kStore->SetAvailableTowers(aeAll);
        // Slots well away from each other.
        const std::vector<engine::Vector3> avSlots = {{0, 0, 0}, {10, 0, 0}, {-10, 0, 0}};
        for (std::size_t i = 0; i < 3; ++i) SlotAt(static_cast<int>(i))->GetTransform()->SetPosition(avSlots[i]);
    }

    SlotsManager* Slots() const { return m_akRings[0]->GetGameObject()->GetComponent<SlotsManager>(); }
    Slot* SlotAt(int i) const { return Slots()->Slots()[static_cast<std::size_t>(i)].Get(); }

    // A standing enemy with plenty of life.
    BaseEnemy* Enemy(engine::Vector3 v, eEnemyType e = eEnemyType::HalfStep, float fLife = 1000) {
        BaseEnemy* k = SpawnAt(e, v);
        if (!k) return nullptr;
        k->SetSpeed(0);
        k->SetLife(fLife);
        k->SetMaxLife(fLife);
        k->GetTransform()->SetPosition(v);
        return k;
    }

    BaseTower* Place(eTowerType e, int iSlot = 0) { return m_kTowers->PlaceTower(e, SlotAt(iSlot)); }

    // Steps until every projectile of the tower is back.
    void SettleProjectiles(BaseTower* t, int iMax = 600) {
        StepUntil([t] { return t->ActiveProjectiles().empty(); }, iMax);
    }

    std::vector<std::pair<eTowerType, TowerBehaviourFactory>> m_akBehaviours;
    // More kinds for the level's pools.
    std::vector<std::string> m_asExtraKinds;
    TowerManager* m_kTowers = nullptr;
};

}  // namespace duskmere::test
