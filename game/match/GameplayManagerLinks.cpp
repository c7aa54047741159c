// What the controller asks of the other match managers. Kept apart so the controller's own
// rules do not depend on the managers' headers. A manager the scene lacks has nothing to
// wait for (tests build scenes with only some of them).

#include "engine/core/Engine.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/PlayerBase.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/towers/PowerUpManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/BarrierManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

void GameplayManager::SetTowerManager(duskmere::TowerManager* kManager) { m_kTowerManager = kManager; }
void GameplayManager::SetEnemyManager(duskmere::EnemyManager* kManager) { m_kEnemyManager = kManager; }
void GameplayManager::SetSpawnManager(duskmere::SpawnManager* kManager) { m_kSpawnManager = kManager; }
void GameplayManager::SetCirclesManager(duskmere::CirclesManager* kManager) { m_kCircleManager = kManager; }
void GameplayManager::SetMatchStoreManager(duskmere::MatchStoreManager* kManager) { m_kMatchStoreManager = kManager; }
void GameplayManager::SetPlayerBase(duskmere::PlayerBase* kPlayerBase) { m_kPlayerBase = kPlayerBase; }
void GameplayManager::SetBarrierManager(duskmere::BarrierManager* kManager) { m_kBarrierManager = kManager; }
void GameplayManager::SetPowerUpManager(duskmere::PowerUpManager* kManager) { m_kPowerUpManager = kManager; }

bool GameplayManager::AreManagersLoaded() const {
    const duskmere::EnemyManager* kEnemies = m_kEnemyManager.Get();
    const duskmere::TowerManager* kTowers = m_kTowerManager.Get();
    const duskmere::BarrierManager* kBarriers = m_kBarrierManager.Get();
    return (!kEnemies || kEnemies->IsLoaded()) && (!kTowers || kTowers->IsLoaded()) &&
           (!kBarriers || kBarriers->IsLoaded());
}

bool GameplayManager::IsSpawnerSpawning() const {
    const duskmere::SpawnManager* kSpawner = m_kSpawnManager.Get();
    return kSpawner && kSpawner->IsSpawning();
}

bool GameplayManager::HasActiveEnemies() const {
    const duskmere::EnemyManager* kEnemies = m_kEnemyManager.Get();
    return kEnemies && !kEnemies->ActiveEnemies().empty();
}

bool GameplayManager::IsInnerRingReady() const {
    const duskmere::CirclesManager* kCircles = m_kCircleManager.Get();
    if (!kCircles) return true;
    return !kCircles->Circles().empty() && kCircles->Circles()[0].Get() != nullptr;
}

engine::Transform* GameplayManager::InnerRing() const {
    const duskmere::CirclesManager* kCircles = m_kCircleManager.Get();
    if (!kCircles || kCircles->Circles().empty()) return nullptr;
    Circle* kRing = kCircles->Circles()[0].Get();
    return kRing ? kRing->GetTransform() : nullptr;
}

engine::Transform* GameplayManager::InnerRingMonsterPos() const {
    const duskmere::CirclesManager* kCircles = m_kCircleManager.Get();
    if (!kCircles || kCircles->Circles().empty()) return nullptr;
    Circle* kRing = kCircles->Circles()[0].Get();
    return kRing ? kRing->MonsterPos() : nullptr;
}

engine::GameObject* GameplayManager::PlayerBaseObject() const {
    duskmere::PlayerBase* kBase = m_kPlayerBase.Get();
    return kBase ? kBase->GetGameObject() : nullptr;
}

}  // namespace duskmere
