#pragma once
// Every change of scene goes through a loader: it shows the loading screen, saves the
// profile and loads the small intermediate scene "Loading", whose own loader then loads the
// scene named in LoadingData. The persistent loader (tagged "LevelLoader", kept across
// loads with its loading screen) is reached through the static Show/Hide/Load.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/AsyncLoad.h"
#include "engine/scene/SceneManager.h"

namespace calyx {

class UI_LoadingBase;

class LevelLoader : public engine::Component {
public:
    // Authored before the object is created.
    void SetAdditive(bool bAdditive) { m_bAdditive = bAdditive; }
    void SetAsync(bool bAsync) { m_bAsync = bAsync; }
    bool Additive() const { return m_bAdditive; }
    bool Async() const { return m_bAsync; }
    const engine::AsyncLoad* AsyncOperation() const { return m_kAsyncOperation.get(); }
    UI_LoadingBase* LoadingScreen() const { return m_oUI_LoadingBase.Get(); }

    virtual void LoadMidLevel(const std::string& sNext);
    virtual void LoadLevel(const std::string& sName);
    void ShowUILoading();
    void HideUILoading();

    // Through the object tagged "LevelLoader"; false (and an error) without one.
    static bool ShowLoading(engine::Engine& kEngine);
    static bool HideLoading(engine::Engine& kEngine);
    static bool Load(engine::Engine& kEngine, const std::string& sScene);
    static LevelLoader* Find(engine::Engine& kEngine);
    // The same lookup for callers that also run without a loader (a match started on its own).
    static LevelLoader* TryFind(engine::Engine& kEngine);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Routine LaunchRoutine();

    bool m_bAdditive = false;
    bool m_bAsync = true;
    std::shared_ptr<engine::AsyncLoad> m_kAsyncOperation;
    engine::Ref<UI_LoadingBase> m_oUI_LoadingBase;
    engine::LoadMode m_eLoadSceneMode = engine::LoadMode::Single;
};

// In the "Loading" scene: loads what LoadingData names.
class LoadingLevelLoader : public LevelLoader {
protected:
    void OnFirstFrame() override;
};

// In "OneTimeLoading": waits a moment on the first screen after boot, then the menu.
class OneTimeLevelLoader : public LevelLoader {
public:
    float m_fWaitTime = 1.0f;

protected:
    void OnFirstFrame() override;

private:
    engine::Routine WaitThenMenu();
};

}  // namespace calyx
