#include "game/match/GameLevelScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/PlayerBase.h"
#include "game/profile/DataManager.h"
#include "game/rings/CirclesManager.h"
#include "game/towers/PowerUpManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/BarrierManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

void BuildGameLevel(engine::Engine& kEngine, engine::Scene&) {
    // The controller comes first: the managers read its level when they are created.
    engine::GameObject* oController = kEngine.CreateGameObject("GameplayManager");
    auto* kGameplay = oController->AddComponent<GameplayManager>();
    kGameplay->SetStarsLimits({0.0f, 0.5f, 1.0f});

    engine::GameObject* oCamera = kEngine.CreateGameObject("Main Camera");
    oCamera->SetTag(engine::Camera::kMainCameraTag);
    oCamera->GetTransform()->SetPosition({0, 0, -10});
    oCamera->AddComponent<engine::Camera>()->SetOrthographicSize(5.4f);

    auto* kStore = kEngine.CreateGameObject("MatchStoreManager")->AddComponent<MatchStoreManager>();
    kStore->SetGameplayManager(kGameplay);
    kGameplay->SetMatchStoreManager(kStore);

    auto* kBase = kEngine.CreateGameObject("PlayerBase")->AddComponent<PlayerBase>();
    kBase->SetGameplayManager(kGameplay);
    kGameplay->SetPlayerBase(kBase);

    // The rings register themselves here when the board scene arrives.
    auto* kCircles = kEngine.CreateGameObject("CirclesManager")->AddComponent<CirclesManager>();
    kCircles->SetGameplayManager(kGameplay);
    kGameplay->SetCirclesManager(kCircles);

    auto* kEnemies = kEngine.CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
    kEnemies->SetGameplayManager(kGameplay);
    kEnemies->m_kMatchStoreManager = kStore;
    // Sideways spread of the waypoint targets, per level: a tenth of a unit on boards whose
    // inner ring is 2.5 units wide.
    kEnemies->m_afLevelMaxOffset.assign(DataManager::Levels, 0.1f);
    kGameplay->SetEnemyManager(kEnemies);

    auto* kSpawner = kEngine.CreateGameObject("SpawnManager")->AddComponent<SpawnManager>();
    kSpawner->SetGameplayManager(kGameplay);
    kSpawner->m_kEnemyManager = kEnemies;
    kSpawner->m_kMatchStoreManager = kStore;
    kGameplay->SetSpawnManager(kSpawner);

    auto* kTowers = kEngine.CreateGameObject("TowerManager")->AddComponent<TowerManager>();
    kTowers->SetGameplayManager(kGameplay);
    kGameplay->SetTowerManager(kTowers);

    // Takes the tower manager from the controller when created.
    auto* kBarriers = kEngine.CreateGameObject("BarrierManager")->AddComponent<BarrierManager>();
    kBarriers->SetGameplayManager(kGameplay);
    kGameplay->SetBarrierManager(kBarriers);

    // No power-up kind exists yet, so its list is empty.
    auto* kPowerUps = kEngine.CreateGameObject("PowerUpManager")->AddComponent<PowerUpManager>();
    kPowerUps->SetGameplayManager(kGameplay);
    kGameplay->SetPowerUpManager(kPowerUps);
}

}  // namespace duskmere
