#include "game/core/MainCamera.h"
#include "game/match/GameLevelScene.h"

#include "engine/core/Engine.h"
#include "engine/physics/DiscCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/content/ArtManifest.h"
#include "game/content/BoardData.h"
#include "game/content/ContentLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/ParticleLook.h"
#include "game/core/KeepUpright.h"
#include "game/core/Palette.h"
#include "game/core/SortingLayers.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/CameraFraming.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchEffects.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchMusic.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/LivesDisplay.h"
#include "game/match/PlayerBase.h"
#include "game/profile/DataManager.h"
#include "game/rings/CirclesManager.h"
#include "game/towers/PowerUpManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/BarrierManager.h"
#include "game/waves/HazardTemplates.h"
#include "game/waves/SEManager.h"
#include "game/waves/SpawnAnticipation.h"
#include "game/waves/SpawnAnticipationManager.h"
#include "game/waves/SpecialElement.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

namespace {

// A rectangle filling its parent.
engine::RectTransform* Stretch(engine::Engine& kEngine, const char* sName, engine::Transform* tParent) {
    auto* rt = kEngine.CreateGameObject(sName, tParent)->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}

template <class T>
T* Mold(engine::Engine& kEngine, const char* sTemplate, engine::Transform* tHolder) {
    engine::GameObject* o = kEngine.Instantiate(sTemplate, tHolder);
    return o ? o->GetComponent<T>() : nullptr;
}

// The sector warnings and the bonus creatures with their coin pop-ups, on a canvas under
// the match interface.
void BuildHazards(engine::Engine& kEngine, GameplayManager* kGameplay, SpawnManager* kSpawner) {
    engine::Canvas* kCanvas = engine::Canvas::Create(kEngine, "HazardsCanvas", -10);
    engine::Transform* tAnticipations = Stretch(kEngine, "Anticipations", kCanvas->GetTransform())->GetTransform();
    engine::Transform* tFeedback = Stretch(kEngine, "Feedback", kCanvas->GetTransform())->GetTransform();

    // Templates that are copied, never shown themselves.
    engine::GameObject* oMolds = kEngine.CreateGameObject("HazardMolds");
    oMolds->SetActive(false);
    engine::Transform* tMolds = oMolds->GetTransform();

    auto* kWarnings = kEngine.CreateGameObject("SpawnAnticipationManager")->AddComponent<SpawnAnticipationManager>();
    kWarnings->m_kSpawnManager = kSpawner;
    kWarnings->m_kGameplayManager = kGameplay;
    kWarnings->m_kAnticipationParent = tAnticipations;
    kWarnings->m_kAnticipationMold = Mold<SpawnAnticipation>(kEngine, kAnticipationTemplate, tMolds);
    kWarnings->m_kAnticipationMisstepMold = Mold<SpawnAnticipation>(kEngine, kAnticipationMisstepTemplate, tMolds);

    // Along the bottom edge, from just off screen on the left to just off it on the right.
    engine::GameObject* oSE = kEngine.CreateGameObject("SEManager");
    engine::GameObject* oLeft = kEngine.CreateGameObject("SELeft", oSE->GetTransform());
    oLeft->GetTransform()->SetPosition({-10.6f, -4.3f, 0});
    engine::GameObject* oRight = kEngine.CreateGameObject("SERight", oSE->GetTransform());
    oRight->GetTransform()->SetPosition({10.6f, -4.3f, 0});
    auto* kSE = oSE->AddComponent<SEManager>();
    kSE->SetGameplayManager(kGameplay);
    kSE->m_kSpawnManager = kSpawner;
    kSE->m_kSEMold = Mold<SpecialElement>(kEngine, kSpecialElementTemplate, tMolds);
    kSE->m_tLeftPositioner = oLeft->GetTransform();
    kSE->m_tRightPositioner = oRight->GetTransform();
    kSE->m_tFeedbackParent = tFeedback;
    kSE->m_oFeedbackMold = kEngine.Instantiate(kFeedbackCoinsTemplate, tMolds);
}

}  // namespace

void BuildGameLevel(engine::Engine& kEngine, engine::Scene&) {
    // The controller comes first: the managers read its level when they are created.
    engine::GameObject* oController = kEngine.CreateGameObject("GameplayManager");
    auto* kGameplay = oController->AddComponent<GameplayManager>();
    kGameplay->SetStarsLimits({0.0f, 0.5f, 1.0f});

    auto* kFraming = AddMainCamera(kEngine, palette::Night)->GetGameObject()->AddComponent<CameraFraming>();
    if (const ContentLibrary* kLibrary = GameContent::Of(kEngine)) {
        const int iLevel = LoadingData::Of(kEngine).GameplayLevel();
        const auto& levels = kLibrary->Levels();
        if (iLevel >= 0 && static_cast<std::size_t>(iLevel) < levels.size())
            if (const BoardData* kBoard = kLibrary->FindBoard(levels[static_cast<std::size_t>(iLevel)].BackgroundLevelName()))
                kFraming->SetHalfExtents(CameraFraming::HalfExtentsOf(*kBoard));
    }
    kFraming->Apply();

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
                                            ParticleLookOf(kEngine, eParticleLook::LivesLost), sorting::kEffects);
    kBase->m_kVFXLife = ApplyParticleLook(*kEngine.CreateGameObject("VFX Life", oBodrin->GetTransform()),
                                          ParticleLookOf(kEngine, eParticleLook::LivesGained), sorting::kEffects);
    // A tap on him pokes him: a finger-sized disc over his body.
    oBodrin->SetLayer(PlayerBase::mk_iBodrinLayer);
    oBodrin->AddComponent<engine::DiscCollider>(0.75f);
    // His lives float by his belly, on a canvas under the match interface.
    engine::GameObject* oLivesAnchor = kEngine.CreateGameObject("LivesPositioner", oBodrin->GetTransform());
    oLivesAnchor->GetTransform()->SetLocalPosition({0, -1.15f, 0});
    RegisterLivesTemplates(kEngine);
    engine::Canvas* kLivesCanvas = engine::Canvas::Create(kEngine, "LivesCanvas", 0);
    engine::GameObject* oLivesMolds = kEngine.CreateGameObject("LivesMolds");
    oLivesMolds->SetActive(false);
    kBase->m_tUIFeedback = Stretch(kEngine, "LivesFeedback", kLivesCanvas->GetTransform())->GetTransform();
    kBase->m_tLivesPositioner = oLivesAnchor->GetTransform();
    kBase->m_kLifeMold = Mold<HeartAndLives>(kEngine, kHeartAndLivesTemplate, oLivesMolds->GetTransform());
    kBase->m_kLives = Mold<LifeOverBelly>(kEngine, kLifeOverBellyTemplate, oLivesMolds->GetTransform());
    kBase->m_iLifePoolSize = 3;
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

    BuildHazards(kEngine, kGameplay, kSpawner);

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

    // Hit, death and coin bursts; after the enemy manager, whose events it follows.
    auto* kEffects = kEngine.CreateGameObject("MatchEffects")->AddComponent<MatchEffects>();
    kEffects->SetGameplayManager(kGameplay);

    auto* kMusic = kEngine.CreateGameObject("MatchMusic")->AddComponent<MatchMusic>();
    kMusic->SetGameplayManager(kGameplay);
    kMusic->m_kMusic = GameContent::Sound(kEngine, MatchMusic::mk_sMusic);
}

}  // namespace duskmere
