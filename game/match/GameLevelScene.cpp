#include "game/match/GameLevelScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/content/ParticleLook.h"
#include "game/core/KeepUpright.h"
#include "game/core/Palette.h"
#include "game/core/SortingLayers.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchMusic.h"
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
    auto* kCamera = oCamera->AddComponent<engine::Camera>();
    kCamera->SetOrthographicSize(5.4f);
    kCamera->SetBackgroundColor(palette::Night);

    auto* kStore = kEngine.CreateGameObject("MatchStoreManager")->AddComponent<MatchStoreManager>();
    kStore->SetGameplayManager(kGameplay);
    kGameplay->SetMatchStoreManager(kStore);

    // Bodrin: the sprite sits on a child kept upright while ring 1 turns under him.
    const ArtManifest& kArt = ArtManifest::Of(kEngine);
    engine::GameObject* oBase = kEngine.CreateGameObject("PlayerBase");
    engine::GameObject* oBodrin = kEngine.CreateGameObject("Bodrin", oBase->GetTransform());
    oBodrin->AddComponent<KeepUpright>();
    auto* kBodrin = oBodrin->AddComponent<engine::SpriteRenderer>();
    kBodrin->SetSortingLayer(sorting::kEnemies);
    kBodrin->SetSortingOrder(-1);
    auto* kBodrinAnim = oBase->AddComponent<calyx::SpriteAnimation>();
    kBodrinAnim->SetTarget(kBodrin);
    auto* kBase = oBase->AddComponent<PlayerBase>();
    kBase->SetGameplayManager(kGameplay);
    kBase->m_kAnimations = kBodrinAnim;
    kBase->m_kAnimIdle = kArt.ClipOrStill("bodrin/sleep", "bodrin/sleep_0");
    kBodrin->SetSprite(kBase->m_kAnimIdle->m_asFrames.front());
    for (const char* sPoke : {"bodrin/poke_startle", "bodrin/poke_grumble"})
        if (auto kClip = kArt.Clip(sPoke)) kBase->m_akPokes.push_back(kClip);
    kBase->m_kAudioRonf = GameContent::Sound(kEngine, "Bodrin/Snore");
    kBase->m_kAudioPoke = GameContent::Sounds(kEngine, "Bodrin/Poke");
    kBase->m_kVFXDamage = ApplyParticleLook(*kEngine.CreateGameObject("VFX Damage", oBodrin->GetTransform()),
                                            looks::LivesLost(), sorting::kEffects);
    kBase->m_kVFXLife = ApplyParticleLook(*kEngine.CreateGameObject("VFX Life", oBodrin->GetTransform()),
                                          looks::LivesGained(), sorting::kEffects);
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

    auto* kMusic = kEngine.CreateGameObject("MatchMusic")->AddComponent<MatchMusic>();
    kMusic->SetGameplayManager(kGameplay);
    kMusic->m_kMusic = GameContent::Sound(kEngine, MatchMusic::mk_sMusic);
}

}  // namespace duskmere
