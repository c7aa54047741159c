#pragma once
// The main menu scene: a state machine of full-screen states (intro, home screen, level
// wheel, credits, controls, settings) hosted by MainMenuManager. Every state is usable
// with the pointer alone and with the keyboard or a controller alone: buttons carry
// explicit navigation links and Back (Esc, the controller's B) leaves a state.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/calyx/ui/UIBaseSelectable.h"
#include "framework/calyx/ui/UIBaseState.h"
#include "framework/calyx/ui/UIManager.h"
#include "game/menu/MenuSliceManager.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

namespace calyx {
class GenericVideoPlayer;
}

namespace duskmere {

enum class eMainMenuStates : int {
    INVALID = -1,
    LogoAnimation = 0,
    Face = 1,
    Levels = 2,
    Credits = 3,
    SwitchControls = 4,
    Wiki = 5,
    Settings = 6,  // the desktop's settings screen, reachable from the home screen
    COUNT = 7,
};

// What the menu asks of the window it runs in; the app installs one per engine.
class IMenuHost {
public:
    virtual ~IMenuHost() = default;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool bOn) = 0;
    // Saves nothing itself: the caller saves first.
    virtual void Quit() = 0;
};
void SetMenuHost(engine::Engine& kEngine, IMenuHost* kHost);
IMenuHost* MenuHost(engine::Engine& kEngine);

class MainMenuManager;

class BaseMainMenuState : public calyx::UIBaseState {
public:
    MainMenuManager* GetMainMenuManager() const;
    void Init(calyx::UIManager* kManager) override;
    // To m_eBackState, unless a popup is open or the state is still coming or going.
    void Back();
    // Pressed by Esc or the controller's B; none: Back does nothing here.
    eMainMenuStates m_eBackState = eMainMenuStates::INVALID;
    // Called when the state is shown (to refresh its labels).
    std::function<void()> m_fnRefresh;

protected:
    void ShowInternal() override;
    void ShowCompleted() override;
};

class LevelButton;

class LevelMenuSliceManager : public MenuSliceManager {
public:
    std::vector<float> m_afButtonFocusDegrees;
    bool m_bUseStoredDegree = true;
    std::vector<engine::Ref<LevelButton>> m_lLevelButtons;
    void Activate(bool bReset) override;
    void Activate(bool bReset, int iLevel);
    // The level whose focus angle is nearest the wheel's angle.
    int FocusedLevel() const;
};

class LevelButton : public calyx::UIBaseSelectable {
public:
    std::int16_t m_iLevel = 0;
    std::int16_t m_iWorld = 0;
    bool m_bAvailable = true;  // the content has this level
    std::vector<engine::Ref<engine::Image>> m_auiLevelStars;
    engine::Ref<engine::Text> m_kLabel;
    void Refresh();

protected:
    void OnCreate() override;
    void OnLateFrame() override;
};

class LevelsMenuState : public BaseMainMenuState {
public:
    static constexpr int mk_iLevelsPerWorld = 4;
    engine::Ref<LevelMenuSliceManager> m_oSliceManager;
    engine::Ref<engine::Text> m_uiWorldName;
    engine::Ref<engine::Text> m_tStarCounterLabel;
    std::vector<int> m_aiWorldsPositionDegrees;
    std::vector<int> m_aiWorldsNameDegrees;
    int m_iAvailableLevels = 4;
    bool m_bUnlockAllLevels = false;
    int m_iSelectedLevel = -1;
    int m_iSelectedWorld = -1;

    bool SelectWorld(int w);
    void SelectLevel(int iLevel, bool bSpin);
    void NextWorld();
    void PreviousWorld();
    void LoadLevel(int iLevel);
    int WorldCount() const { return static_cast<int>(m_aiWorldsPositionDegrees.size()); }
    // The world whose name the wheel shows at its angle.
    int WorldAtAngle(float fAngle) const;

    void Init(calyx::UIManager* kManager) override;

protected:
    void OnCreate() override;
    void ShowInternal() override;
    void ShowCompleted() override;
    void HideInternal() override;
    void OnFrame() override;

private:
    int m_iShownWorldName = -1;
};

class MainMenuManager : public calyx::UIManager {
public:
    void ChangeState(eMainMenuStates eState);
    void ChangeStateAsync(eMainMenuStates eState);
    eMainMenuStates CurrentMenuState() const;
    eMainMenuStates m_eIntroState = eMainMenuStates::LogoAnimation;
    eMainMenuStates m_eDefaultState = eMainMenuStates::Face;

protected:
    void OnFirstFrame() override;

private:
    calyx::UIBaseState* StateAt(eMainMenuStates eState) const;
};

// The intro: the studio's animated sequence, once per run; any key, click or button skips it.
class LogoAnimationState : public BaseMainMenuState {
public:
    engine::Ref<calyx::GenericVideoPlayer> m_kGenericVideoPlayer;
    void Skip();

protected:
    void ShowInternal() override;
    void ShowCompleted() override;
    void HideInternal() override;

private:
    engine::Routine WaitForTheEnd();
};

class CreditsState : public BaseMainMenuState {
public:
    engine::Ref<engine::RectTransform> m_rtCreditSlider;
    float m_fRatioScreenHeigthSpeed = 0.08f;

protected:
    void ShowInternal() override;
    void OnFrame() override;
};

class SwitchControlsState : public BaseMainMenuState {
public:
    std::vector<engine::Ref<engine::GameObject>> m_akItems;
    std::vector<engine::Ref<engine::Image>> m_akIndicators;
    int m_iInitialItemIndex = 0;
    int m_iCurrentItemIndex = 0;
    void Next();
    void Previous();

protected:
    void ShowInternal() override;

private:
    void ShowPage(int i);
};

// Builds the "MenuLevel" scene.
// sAppVersion: the application's version, shown on the home screen.
void BuildMenuLevel(engine::Engine& kEngine, int iAvailableLevels, std::string sAppVersion);

}  // namespace duskmere
