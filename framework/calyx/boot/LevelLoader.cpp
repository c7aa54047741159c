#include "framework/calyx/boot/LevelLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/audio/PlayerOptions.h"
#include "framework/calyx/boot/LoadingData.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/boot/UI_LoadingBase.h"

namespace calyx {

void LevelLoader::OnCreate() {
    m_oUI_LoadingBase = engine::Ref<UI_LoadingBase>(GetEngine().Scenes().FindFirst<UI_LoadingBase>(true));
}

void LevelLoader::OnFirstFrame() {
    // Our engine frees unreferenced assets with their last user; nothing to collect here.
    m_eLoadSceneMode = m_bAdditive ? engine::LoadMode::Additive : engine::LoadMode::Single;
}

void LevelLoader::LoadMidLevel(const std::string& sNext) {
    LoadingData::Of(GetEngine()).SetLevelToLoad(sNext);
    if (m_oUI_LoadingBase) {
        StartRoutine(LaunchRoutine());
        return;
    }
    PlayerOptions::Get().Save();
    LoadLevel(std::string(SceneNames::Loading));
}

engine::Routine LevelLoader::LaunchRoutine() {
    UI_LoadingBase* screen = m_oUI_LoadingBase.Get();
    if (screen && !screen->IsShown()) {
        screen->Show();
        auto showing = [this] {
            UI_LoadingBase* s = m_oUI_LoadingBase.Get();
            return s && s->IsShowing();
        };
        co_await engine::While(showing);
    }
    PlayerOptions::Get().Save();
    LoadLevel(std::string(SceneNames::Loading));
}

void LevelLoader::LoadLevel(const std::string& sName) {
    if (!m_bAsync) {
        GetEngine().Scenes().Load(sName, m_eLoadSceneMode);
        return;
    }
    m_kAsyncOperation = GetEngine().Scenes().LoadAsync(sName, m_eLoadSceneMode);
}

void LevelLoader::ShowUILoading() {
    if (UI_LoadingBase* s = m_oUI_LoadingBase.Get()) s->Show();
}

void LevelLoader::HideUILoading() {
    if (UI_LoadingBase* s = m_oUI_LoadingBase.Get()) s->Hide();
}

LevelLoader* LevelLoader::TryFind(engine::Engine& kEngine) {
    for (engine::GameObject* o : kEngine.Scenes().FindByTag(std::string(TagNames::LevelLoader)))
        if (auto* loader = o->GetComponent<LevelLoader>()) return loader;
    return nullptr;
}

LevelLoader* LevelLoader::Find(engine::Engine& kEngine) {
    if (LevelLoader* l = TryFind(kEngine)) return l;
    engine::Log::Error("LevelLoader - Find(). There is no object tagged LevelLoader with a LevelLoader");
    return nullptr;
}

bool LevelLoader::ShowLoading(engine::Engine& kEngine) {
    LevelLoader* l = Find(kEngine);
    if (l) l->ShowUILoading();
    return l != nullptr;
}

bool LevelLoader::HideLoading(engine::Engine& kEngine) {
    LevelLoader* l = Find(kEngine);
    if (l) l->HideUILoading();
    return l != nullptr;
}

bool LevelLoader::Load(engine::Engine& kEngine, const std::string& sScene) {
    LevelLoader* l = Find(kEngine);
    if (l) l->LoadMidLevel(sScene);
    return l != nullptr;
}

void LoadingLevelLoader::OnFirstFrame() {
    LevelLoader::OnFirstFrame();
    LoadLevel(LoadingData::Of(GetEngine()).LevelToLoad());
}

void OneTimeLevelLoader::OnFirstFrame() {
    LevelLoader::OnFirstFrame();
    StartRoutine(WaitThenMenu());
}

engine::Routine OneTimeLevelLoader::WaitThenMenu() {
    co_await engine::Seconds(m_fWaitTime);
    LoadMidLevel(std::string(SceneNames::Menu));
}

}  // namespace calyx
