#include "game/boot/RegisterGame.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputMapper.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/ColorManager.h"
#include "framework/calyx/fx/FXManager.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/input/ControllerManager.h"
#include "game/content/ContentLibrary.h"
#include "game/content/GameContent.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/match/BoardScene.h"
#include "game/match/GameLevelScene.h"
#include "game/match/LevelDataManager.h"
#include "game/towers/PowerUpDataManager.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerTemplates.h"
#include "game/waves/BarrierTemplates.h"
#include "game/waves/HazardTemplates.h"

namespace duskmere {

void RegisterGame(engine::Engine& kEngine, std::shared_ptr<const ContentLibrary> kContent) {
    engine::Engine* pEngine = &kEngine;
    GameContent::Install(kEngine, kContent);
    kEngine.Scenes().Register(kGameLevelScene, [pEngine](engine::Scene& kScene) { BuildGameLevel(*pEngine, kScene); });
    if (kContent) RegisterBoardScenes(kEngine, *kContent);
    RegisterEnemyTemplates(kEngine);
    RegisterTowerTemplates(kEngine);
    RegisterBarrierTemplates(kEngine);
    RegisterHazardTemplates(kEngine);
}

engine::GameObject* CreateDataTables(engine::Engine& kEngine, std::shared_ptr<const ContentLibrary> kContent) {
    engine::GameObject* oTables = kEngine.CreateGameObject("DataTables");
    oTables->AddComponent<EnemyDataManager>(kContent);
    oTables->AddComponent<TowerDataManager>(kContent);
    oTables->AddComponent<PowerUpDataManager>(kContent);
    oTables->AddComponent<LevelDataManager>(kContent);
    kEngine.Scenes().DontDestroyOnLoad(oTables);

    engine::GameObject* oServices = kEngine.CreateGameObject("Services");
    oServices->AddComponent<calyx::AudioManager>();
    oServices->AddComponent<calyx::FXManager>();
    oServices->AddComponent<calyx::ColorManager>();
    oServices->AddComponent<calyx::HapticManager>();
    oServices->AddComponent<calyx::ControllerManager>();
    kEngine.Scenes().DontDestroyOnLoad(oServices);
    if (kContent) {
        kEngine.Services().Get<engine::InputMapper>().Apply(kContent->Bindings());
        kContent->Clips().RegisterAll(engine::AudioSystem::Of(kEngine));
    }
    return oTables;
}

}  // namespace duskmere
