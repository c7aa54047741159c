// What the controller asks of the other match managers. Kept apart so the controller's own
// rules do not depend on the managers' headers.

#include "engine/core/Engine.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/PlayerBase.h"

namespace duskmere {

void GameplayManager::SetEnemyManager(duskmere::EnemyManager*) {}
void GameplayManager::SetSpawnManager(duskmere::SpawnManager*) {}
void GameplayManager::SetCirclesManager(duskmere::CirclesManager*) {}
void GameplayManager::SetMatchStoreManager(duskmere::MatchStoreManager* kManager) { m_kMatchStoreManager = kManager; }
void GameplayManager::SetPlayerBase(duskmere::PlayerBase* kPlayerBase) { m_kPlayerBase = kPlayerBase; }

bool GameplayManager::AreManagersLoaded() const { return true; }
bool GameplayManager::IsSpawnerSpawning() const { return false; }
bool GameplayManager::HasActiveEnemies() const { return false; }
engine::Transform* GameplayManager::InnerRing() const { return nullptr; }
engine::Transform* GameplayManager::InnerRingMonsterPos() const { return nullptr; }

engine::GameObject* GameplayManager::PlayerBaseObject() const {
    duskmere::PlayerBase* kBase = m_kPlayerBase.Get();
    return kBase ? kBase->GetGameObject() : nullptr;
}

}  // namespace duskmere
