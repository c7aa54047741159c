#include "game/core/MainCamera.h"
#include "game/boot/BootScenes.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "framework/calyx/boot/CalyxManager.h"
#include "framework/calyx/boot/DontDestroy.h"
#include "framework/calyx/boot/LevelLoader.h"
#include "framework/calyx/boot/QualityManager.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/fx/Fader.h"
#include "framework/calyx/video/GenericVideoPlayer.h"
#include "game/boot/DuskmereBoot.h"
#include "game/boot/UIDebug.h"
#include "game/boot/UI_LoadingEyes.h"
#include "game/core/Palette.h"
#include "game/content/ArtManifest.h"
#include "game/menu/UiBuild.h"
#include "game/profile/GameSettingManager.h"

namespace duskmere {
namespace {

// The loader every scene change goes through, with the loading screen on its own canvas
// above everything; both survive every load.
calyx::LevelLoader* BuildPersistentLoader(engine::Engine& kEngine) {
    const ArtManifest& kArt = ArtManifest::Of(kEngine);
    engine::Canvas* kCanvas = engine::Canvas::Create(kEngine, "LevelLoader", 1000);
    engine::GameObject* oLoader = kCanvas->GetGameObject();
    oLoader->SetTag(std::string(calyx::TagNames::LevelLoader));
    oLoader->AddComponent<calyx::DontDestroy>();

    engine::RectTransform* rtRoot = ui::Fill(kEngine, kCanvas, "LoadingScreen");
    engine::RectTransform* rtBg = ui::Fill(kEngine, rtRoot, "Background");
    engine::Image* kBg = ui::AddImage(rtBg, nullptr, palette::Ink);
    kBg->SetPreserveAspect(false);
    engine::RectTransform* rtEyes = ui::Rect(kEngine, rtRoot, "Eyes", {0.5f, 0.55f}, {520, 200});
    auto* kScreen = oLoader->AddComponent<UI_LoadingEyes>();
    kScreen->SetRoot(rtRoot->GetGameObject());
    kScreen->m_imgBackground = kBg;
    kScreen->m_kEyes = rtEyes->GetGameObject();
    kScreen->m_kSpriteAnimationData = kArt.ClipOrStill("ui/loading/eye", "ui/loading/eye_0", 12);
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* rtEye = ui::Rect(kEngine, rtEyes, "Eye", {i == 0 ? 0.25f : 0.75f, 0.5f}, {180, 180});
        kScreen->m_akEyes.push_back(ui::AddImage(rtEye, kScreen->m_kSpriteAnimationData->m_asFrames.front()));
    }
    engine::RectTransform* rtHalf = ui::Rect(kEngine, rtRoot, "HalfStep", {0.5f, 0.55f}, {260, 260});
    kScreen->m_kHalfStep = ui::AddImage(rtHalf, kArt.Sprite("enemies/HalfStep/idle_0"));
    engine::RectTransform* rtLabel = ui::Rect(kEngine, rtRoot, "Label", {0.5f, 0.3f}, {900, 90});
    kScreen->m_kLoadingText = ui::AddText(rtLabel, "", 54, palette::Haze);
    kScreen->m_cBackgroundCrossFade = palette::Night;

    auto* kLoader = oLoader->AddComponent<calyx::LevelLoader>();
    kLoader->SetAsync(true);
    return kLoader;
}

void BuildBoot(engine::Engine& kEngine, const BootSceneSettings& kSettings) {
    const ArtManifest& kArt = ArtManifest::Of(kEngine);
    AddMainCamera(kEngine, palette::Ink);
    calyx::LevelLoader* kLoader = BuildPersistentLoader(kEngine);

    engine::Canvas* kCanvas = engine::Canvas::Create(kEngine, "SplashCanvas", 10);
    engine::RectTransform* rtBack = ui::Fill(kEngine, kCanvas->GetRectTransform(), "Backdrop");
    ui::AddImage(rtBack, nullptr, palette::Ink)->SetPreserveAspect(false);
    engine::RectTransform* rtLogo = ui::Rect(kEngine, kCanvas->GetRectTransform(), "Logo", {0.5f, 0.5f}, {640, 640});
    engine::Image* kLogo = ui::AddImage(rtLogo, nullptr);
    rtLogo->GetGameObject()->SetActive(false);
    // The fader lives beside the logo: a fade that ends transparent switches the logo off.
    auto* kFader = kEngine.CreateGameObject("LogoFader")->AddComponent<calyx::GraphicFader>();
    kFader->m_oGraphic = kLogo;

    // The studio's animated sting plays where a phone would show its video.
    engine::RectTransform* rtVideo = ui::Rect(kEngine, kCanvas->GetRectTransform(), "StudioVideo", {0.5f, 0.5f}, {520, 520});
    engine::Image* kVideoImage = ui::AddImage(rtVideo, nullptr);
    auto* kVideo = rtVideo->GetGameObject()->AddComponent<engine::VideoPlayer>();
    engine::VideoClip kClip;
    kClip.name = "studio";
    kClip.length = 2.0;
    kClip.fps = 8;
    if (auto kSleep = kArt.Clip("bodrin/sleep")) kClip.frames = kSleep->m_asFrames;
    kVideo->SetClip(std::move(kClip));
    kVideo->SetTargetImage(kVideoImage);
    auto* kGenericVideo = rtVideo->GetGameObject()->AddComponent<calyx::GenericVideoPlayer>();
    (void)kGenericVideo;
    rtVideo->GetGameObject()->SetActive(false);

    engine::GameObject* oBoot = kEngine.CreateGameObject("Boot");
    oBoot->AddComponent<calyx::CalyxManager>();
    auto* kBoot = oBoot->AddComponent<DuskmereBoot>();
    kBoot->m_kLoader = kLoader;
    kBoot->m_sDefaultLevelToLoad = std::string(calyx::SceneNames::OneTimeLoading);
    kBoot->m_kImage = kLogo;
    kBoot->m_imgPublisher = kArt.Sprite("ui/logo_publisher");
    kBoot->m_kLogosFader = kFader;
    kBoot->m_kVideoCalyx = kGenericVideo;

    // Start-up conditions register on the boot, so they come after it. No online check:
    // the desktop game starts and plays offline.
    auto* kQuality = kEngine.CreateGameObject("QualityManager")->AddComponent<calyx::QualityManager>();
    kQuality->m_aSpecs = {{2048, 1200}, {4096, 1800}, {6144, 2200}};
    auto* kRemote = kEngine.CreateGameObject("GameSettingManager")->AddComponent<GameSettingManager>();
    kRemote->m_sUrl = kSettings.sSettingsUrl;
    if (kSettings.bDebugPanel) BuildDebugPanel(kEngine);
}

}  // namespace

void RegisterBootScenes(engine::Engine& kEngine, BootSceneSettings kSettings) {
    engine::Engine* pEngine = &kEngine;
    kEngine.Scenes().Register(std::string(calyx::SceneNames::Boot),
                              [pEngine, kSettings](engine::Scene&) { BuildBoot(*pEngine, kSettings); });
    kEngine.Scenes().Register(std::string(calyx::SceneNames::Loading), [pEngine](engine::Scene&) {
        AddMainCamera(*pEngine, palette::Ink);
        pEngine->CreateGameObject("Loader")->AddComponent<calyx::LoadingLevelLoader>();
    });
    kEngine.Scenes().Register(std::string(calyx::SceneNames::OneTimeLoading), [pEngine](engine::Scene&) {
        AddMainCamera(*pEngine, palette::Ink);
        pEngine->CreateGameObject("Loader")->AddComponent<calyx::OneTimeLevelLoader>();
    });
}

}  // namespace duskmere
