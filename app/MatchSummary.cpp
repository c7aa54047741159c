/*
 * Counts what happens in a match and turns it into one line of JSON. Watch hooks counters to the
 * events of the match and its managers, while AfterFrame finds kills by comparing the dead enemies
 * of this frame with those of the last. Once a result is known, the next AfterFrame stores the
 * line, and Line returns that stored text from then on.
 */
#include "app/MatchSummary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere::app {

void MatchSummary::Watch(GameplayManager& match, int iLevel) {
    m_match = engine::Ref<GameplayManager>(&match);
    m_level = iLevel;
    // The handlers hold this, so the summary must stay at its address for as long as the match can
    // raise these events.
    match.OnMatchEnd.Subscribe([this](bool b) {
        // The first result stands; a later end event can't change it.
        if (!m_success) m_success = b;
    });
    match.OnEnemyReachedCenter.Subscribe([this](eEnemyType) { ++m_enemiesReachedCenter; });
    if (SpawnManager* spawner = match.SpawnManager()) {
        spawner->OnWaveStarted.Subscribe([this](int) { ++m_wavesStarted; });
    }
    if (TowerManager* towers = match.TowerManager()) {
        towers->OnTowerPlaced.Subscribe([this](BaseTower*, Slot*) { ++m_towersBuilt; });
        towers->OnTowerUpgrade.Subscribe([this](BaseTower*) { ++m_towersUpgraded; });
    }
    if (MatchStoreManager* store = match.MatchStoreManager())
        store->OnCoinsChange.Subscribe([this](int iChange) {
            // Only drops count: a change of -30 adds 30, and income takes nothing back.
            if (iChange < 0) m_coinsSpent -= iChange;
        });
}

void MatchSummary::AfterFrame() {
    if (m_final) return;
    ++m_frames;
    GameplayManager* match = m_match.Get();
    const EnemyManager* enemies = match ? match->EnemyManager() : nullptr;
    if (!enemies) {
        // Without a match or enemy list kills can't be counted, but a known result still freezes
        // the line.
        if (m_success) m_final = Line();
        return;
    }
    // Two sorted lists trade places each frame, so the watch keeps its storage: room for
    // every enemy the level can have out.
    if (m_deadScratch.capacity() < enemies->ActiveEnemies().capacity()) {
        m_deadScratch.reserve(enemies->ActiveEnemies().capacity());
        m_dead.reserve(enemies->ActiveEnemies().capacity());
    }
    m_deadScratch.clear();
    for (const BaseEnemy* e : enemies->ActiveEnemies()) {
        // An arrival at the centre is dead too, with life left.
        if (!e || !e->IsDead() || e->Life() > 0) continue;
        m_deadScratch.push_back(e);
    }
    // Sorted for the binary search below and the next frame's; duplicates go so that an enemy
    // listed twice counts once.
    std::sort(m_deadScratch.begin(), m_deadScratch.end());
    m_deadScratch.erase(std::unique(m_deadScratch.begin(), m_deadScratch.end()), m_deadScratch.end());
    // If A was dead last frame and A and B are now, only B counts. An enemy object that leaves the
    // list and dies again later counts again.
    for (const BaseEnemy* e : m_deadScratch)
        if (!std::binary_search(m_dead.begin(), m_dead.end(), e)) ++m_enemiesKilled;
    m_dead.swap(m_deadScratch);
    // The line as it stood at the end; a window keeps running after it.
    if (m_success) m_final = Line();
}

std::string MatchSummary::Line() const {
    if (m_final) return *m_final;
    GameplayManager* match = m_match.Get();
    MatchStoreManager* store = match ? match->MatchStoreManager() : nullptr;
    // ordered_json keeps the order of insertion, so the order of these lines is the order of the
    // keys printed.
    nlohmann::ordered_json summary;
    summary["level"] = m_level;
    // No result yet reads as "timeout", whatever stopped the run.
    summary["result"] = m_success ? (*m_success ? "success" : "gameover") : "timeout";
    summary["stars"] = m_success && *m_success && match ? match->Stars() : 0;
    summary["lives"] = match ? match->Lives() : 0;
    summary["coins"] = store ? store->Coins() : 0;
    summary["gameTimer"] = match ? match->GameTimer() : 0.0f;
    summary["frames"] = m_frames;
    summary["wavesStarted"] = m_wavesStarted;
    // Every enemy that entered the field: the waves', the generated ones and split parts.
    const EnemyManager* enemies = match ? match->EnemyManager() : nullptr;
    summary["enemiesSpawned"] = enemies ? enemies->SpawnedCount() : 0;
    summary["enemiesKilled"] = m_enemiesKilled;
    summary["enemiesReachedCenter"] = m_enemiesReachedCenter;
    summary["towersBuilt"] = m_towersBuilt;
    summary["towersUpgraded"] = m_towersUpgraded;
    summary["coinsSpent"] = m_coinsSpent;
    return summary.dump();
}

}  // namespace duskmere::app
