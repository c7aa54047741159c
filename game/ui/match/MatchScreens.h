#pragma once
// The screens of a match, hosted by the scene's UIGameManager: the start screen (the level's
// imposed towers and the free picks), the gameplay HUD (coins, wave counter, the skip gauge
// that pays for calling the next wave early, fast forward, tactical pause, pause, the
// new-enemy button and the tower menus opened by tapping a slot), the pause menu, game over
// and success with the stars won. The HUD turns taps, keys and controller actions into
// slot selection, ring turns and pause requests, and follows the match's events.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "framework/calyx/ui/UIBase.h"
#include "framework/calyx/ui/UIBaseSelectable.h"
#include "framework/calyx/ui/UIBaseState.h"
#include "framework/calyx/ui/UIManager.h"
#include "game/core/EnemyType.h"
#include "game/core/TowerType.h"
#include "game/core/eGameplayPauses.h"

namespace calyx {
class GenericVideoPlayer;
}  // namespace calyx

namespace engine {
class Button;
class Camera;
class Image;
class SpriteRenderer;
class Text;
struct InputActionEventData;
}  // namespace engine

namespace duskmere {

class BaseTower;
class GameplayManager;
class PopupManager;
class Slot;
class TutorialManager;
class UIGameManager;
class UIGameplayState;

enum class eUIGameStates : int { INVALID = -1, Intro = 0, Start = 1, Gameplay = 2, Pause = 3, GameOver = 4, Success = 5, Wiki = 6, COUNT = 7 };

class BaseUIGameState : public calyx::UIBaseState {
public:
    UIGameManager* GameManager() const;
    duskmere::GameplayManager* Match() const;
    // Only while a controller is connected (a tap never leaves a pad player without focus).
    bool PreventDeselection() const override;

private:
    mutable calyx::UIManager* m_kCastFrom = nullptr;
    mutable UIGameManager* m_kCastTo = nullptr;
};

// The first level's intro: an authored sequence (Bodrin falling asleep) in place of a video,
// then a fade through a full-screen overlay before the start screen comes. A click, a tap or
// a key skips to the fade.
class UIGameIntroState : public BaseUIGameState {
public:
    engine::Ref<calyx::GenericVideoPlayer> m_kVideo;
    engine::Ref<engine::Image> m_imgOverlay;
    float m_fFaderStartSecFromVideoEnd = 0.3f;
    float m_fFadeInDuration = 0.35f;
    float m_fFadeStillDuration = 0.15f;
    float m_fFadeOutDuration = 0.35f;
    bool HasFaded() const { return m_bHasFaded; }

protected:
    void OnCreate() override;
    void ShowInternal() override;
    void HideInternal() override;

private:
    engine::Routine WaitThenStart();
    engine::Routine FadeSequence();
    // Overlay opacity from a to b over the seconds, on unscaled time.
    engine::Routine FadeOverlay(float fFrom, float fTo, float fSeconds);
    bool m_bHasFaded = true;
};

class UIGameManager : public calyx::UIManager {
public:
    engine::Ref<duskmere::GameplayManager> m_kGameplayManager;
    engine::Ref<duskmere::PopupManager> m_kPopupManager;
    eUIGameStates m_eIntroState = eUIGameStates::Intro;
    eUIGameStates m_eDefaultState = eUIGameStates::Start;

    BaseUIGameState* State(eUIGameStates e) const;
    eUIGameStates CurrentStateId() const;
    void ChangeState(eUIGameStates e);
    void ChangeStateAsync(eUIGameStates e);
    // Plays the level again from its start screen.
    void Restart();
    // Plays another level from its start screen, in the same process.
    void LoadLevel(int iLevel);
    // To the main menu; a match started on its own (no loader) goes back to its start screen.
    void BackToMenu();

protected:
    void OnFirstFrame() override;

private:
    engine::Routine WaitForLoading();
};

// ---- start screen ----

class UIGameStartState : public BaseUIGameState {
public:
    // The question asked when a free pick is still empty (sheet TUT_BUTTONS).
    static constexpr const char* m_ksUnusedSlotsTitle = "ADV_OPS";
    static constexpr const char* m_ksUnusedSlotsMessage = "ADV_UNUSED_TOWER_SLOTS";
    // The kind in each slot of the row: the imposed kinds, then the free picks (INVALID: empty).
    const std::vector<eTowerType>& Row() const { return m_aeTowerTypes; }
    std::vector<eTowerType> GetSelectedTowers(bool bExcludeEmptySlots) const;
    // A free pick's click: the next unlocked kind not yet in the row (wrapping to empty).
    void CyclePick(int iSlot);
    // Play: starts at once when every pick is filled, otherwise asks first.
    void StartGame();
    // Back to the menu, unless the play has been pressed.
    void OnCancel();
    bool PlayPressed() const { return m_bPlayPressed; }

    std::vector<engine::Ref<engine::Image>> m_akSlotImages;
    std::vector<engine::Ref<engine::Text>> m_akSlotNames;
    std::vector<engine::Ref<calyx::UIBaseSelectable>> m_akSlotButtons;
    engine::Ref<calyx::UIBaseSelectable> m_uiPlayButton;
    // Shown only when there is a menu to go back to (the game run from its boot).
    engine::Ref<calyx::UIBaseSelectable> m_uiBackButton;
    engine::Ref<engine::Text> m_tTitle;
    // Lays the row out once the level is known (set by the builder).
    std::function<void()> m_fnBuildRow;

protected:
    void ShowInternal() override;
    void HideCompleted() override;

private:
    friend struct MatchScreensBuilder;
    void Starting();
    void RefreshRow();
    std::vector<eTowerType> m_aeTowerTypes;
    int m_iImposed = 0;
    bool m_bPlayPressed = false;
};

// ---- tower menus ----

class UITowerCreationMenu : public calyx::UIBase {
public:
    static constexpr int mk_iMaxTowers = 6;
    struct Choice {
        engine::Ref<calyx::UIBaseSelectable> kElement;
        engine::Ref<engine::Button> kButton;
        engine::Ref<engine::Image> kImage;
        engine::Ref<engine::Text> kCost;
        eTowerType eTower = eTowerType::INVALID;
    };
    std::array<Choice, mk_iMaxTowers> m_akChoices;
    engine::Ref<UIGameplayState> m_uiGameplayState;

    // Lays the menu out for the match's kinds at a canvas point above or below the slot.
    void Open(engine::Vector2 vCanvasPoint, bool bBelow);
    // Prices and affordability; the first affordable choice is the controller's.
    void Refresh();
    calyx::UIBaseSelectable* SelectableObject() const;
    int OfferedCount() const { return m_iOffered; }
    eTowerType Highlighted() const { return m_eHighlighted; }
    void SetHighlighted(eTowerType e) { m_eHighlighted = e; }

private:
    int m_iOffered = 0;
    eTowerType m_eHighlighted = eTowerType::INVALID;
    std::vector<engine::Button*> m_akRow;
};

class UITowerManagementMenu : public calyx::UIBase {
public:
    engine::Ref<calyx::UIBaseSelectable> m_uiRemoveButton;
    engine::Ref<calyx::UIBaseSelectable> m_uiUpgradeButton;
    engine::Ref<engine::Text> m_uiRemoveLabel;
    engine::Ref<engine::Text> m_uiUpgradeLabel;
    engine::Ref<engine::Text> m_uiUpgradeInfo;
    engine::Ref<engine::Image> m_uiRemoveImage;
    engine::Ref<engine::Image> m_uiUpgradeImage;
    engine::Ref<UIGameplayState> m_uiGameplayState;
    engine::Ref<BaseTower> m_kBaseTower;
    bool m_bIsFullyUpgraded = false;

    void Open(BaseTower* kTower, engine::Vector2 vCanvasPoint, bool bBelow);
    void Refresh();
    calyx::UIBaseSelectable* SelectableObject() const;
};

// Colours the battleground while the tactical pause holds: the rings and the sky dim.
class TacticalPauseEffect : public engine::Component {
public:
    float TransitionTimeRemaining = 0;
    float m_fFade = 0.5f;
    engine::Color m_cSpritesColorActive = engine::Color::White();
    engine::Color m_cSpritesColorPause{0.55f, 0.6f, 0.85f, 1};
    engine::Ref<duskmere::GameplayManager> m_kGameplayManager;
    bool IsTransitioning() const { return TransitionTimeRemaining > 0; }
    // The dimmed fraction now (0 active, 1 paused), for tests.
    float Amount() const { return m_fAmount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void OnPause(eGameplayPauses e);
    void OnResume(eGameplayPauses e);
    void Begin(float fFrom, float fTo);
    void Apply(float fAmount);
    float m_fFrom = 0, m_fTo = 0, m_fAmount = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_akSprites;
    std::vector<engine::Color> m_acOriginal;
    bool m_bCollected = false;
};

// ---- gameplay HUD ----

class UIGameplayState : public BaseUIGameState {
public:
    engine::Event<Slot*> OnSlotActivation;
    engine::Event<Slot*> OnSlotSelection;

    engine::Ref<engine::Text> m_tWaves;
    engine::Ref<engine::Text> m_tCoins;
    engine::Ref<engine::Image> m_imgWaveDelay;
    engine::Ref<engine::Text> m_tSkipBonus;
    engine::Ref<calyx::UIBaseSelectable> m_uiSkipWaveButton;
    engine::Ref<calyx::UIBaseSelectable> m_uiFastForwardButton;
    engine::Ref<engine::Image> m_imgFastForward;
    engine::Ref<calyx::UIBaseSelectable> m_uiTacticPauseButton;
    engine::Ref<engine::Image> m_imgTactic;
    engine::Ref<calyx::UIBaseSelectable> m_uiPauseButton;
    engine::Ref<calyx::UIBaseSelectable> m_kNewEnemyButton;
    engine::Ref<engine::Image> m_imgNewEnemy;
    engine::Ref<engine::Text> m_tBanner;
    engine::Ref<UITowerCreationMenu> m_kTowerCreationMenu;
    engine::Ref<UITowerManagementMenu> m_kTowerManagementMenu;
    engine::Ref<engine::SpriteRenderer> m_kTowerArea;
    engine::Ref<TutorialManager> m_kTutorialManager;
    float m_fChangeSlotDirectionToleranceAngle = 20;
    static constexpr float mk_fWideSlotDirectionAngle = 67.5f;
    // Canvas widths below this put the wave counter and its gauge under the strip.
    static constexpr float mk_fNarrowCanvasWidth = 1400.0f;
    // World units from a slot's centre that a tap still picks it.
    float m_fSlotPickRadius = 0.6f;

    Slot* SelectedSlot() const { return m_kSelectedSlot.Get(); }
    bool IsTowerMenuOpen() const;

    // ---- player commands (buttons, keys and controller actions) ----
    void SkipWaveDelay();
    void FastForwardToggle();
    void TacticToggle();
    void PauseRequest();
    void ShowEnemyInfo();
    void HitSpecialElement();
    // ---- tower menus ----
    // Opens the menu of the slot (creation on an empty slot, management on a tower).
    void SelectSlot(Slot* kSlot);
    void BuildTower(eTowerType eTower);
    void UpgradeTower();
    void RemoveTower();
    void HideTowerMenu();
    void ShowAttackDistance(engine::Vector3 vCenter, float fRange);
    void HideAttackDistance();
    // The slot a tap at a screen point picks, or null.
    Slot* SlotAtScreenPoint(engine::Vector2 vScreen) const;
    // Where a world point appears in the canvas, and whether a menu there opens below it.
    engine::Vector2 WorldToCanvas(engine::Vector3 vWorld) const;
    // A screen point (pixels, origin bottom left) as an anchored position in the root canvas.
    engine::Vector2 ScreenToCanvas(engine::Vector2 vScreen) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void ShowInternal() override;
    void ShowCompleted() override;

private:
    friend struct MatchScreensBuilder;
    bool Gated() const;
    void Subscribe(bool bOn);
    void OnMatchStart();
    void OnMatchEnd(bool bSuccess);
    void OnPause(eGameplayPauses e);
    void OnResume(eGameplayPauses e);
    void OnStartFastForward();
    void OnFinishFastForward();
    void OnWavePreparationStarted(int iWave);
    void OnWaveStarted(int iWave);
    void OnFinalWave();
    void OnEnemyUnlock(eEnemyType eEnemy);
    void OnCoinsChange(int iChange);
    void OnRotationStarted(class Circle* kCircle);
    void OnRingSlotSelected(Slot* kSlot);
    void OnSlotActivated(Slot* kSlot);
    void OnSlotDeactivated(Slot* kSlot);
    void OnTowerRemoved(BaseTower* kTower, Slot* kSlot);
    void OnWorldPointerUp(const engine::PointerEventData& data);
    void RefreshCoins() { RefreshCoins(Match()); }
    void RefreshCoins(duskmere::GameplayManager* m);
    void BindActions();
    void StepRing(int iRing, int iDirection);
    void MoveSlotHighlight(engine::Vector2 v);
    void RotateRingsByStick(duskmere::GameplayManager* m);
    void VeilLives(bool bVeiled);
    void LayOutTopBar();
    void ConfirmSelection();
    void CancelSelection();
    engine::Routine SkipGaugeRoutine();
    engine::Routine EnemyInfoRoutine();
    engine::Routine BannerRoutine();

    engine::Ref<Slot> m_kSelectedSlot;
    engine::RoutineHandle m_kSkipWaveDelayRoutine;
    engine::RoutineHandle m_kBannerRoutine;
    eEnemyType m_eEnemyDetails = eEnemyType::INVALID;
    bool m_bSubscribed = false;
    bool m_bPauseSubscribed = false;
    bool m_bPointerSubscribed = false;
    bool m_bInEnemyInfo = false;
    bool m_bEnemyInfoAnswered = false;
    int m_iShownCoins = -1;
    int m_iShownSkipBonus = -1;
    std::array<bool, 2> m_abStickTurning{};
    bool m_bNarrowLayout = false;
    mutable engine::RootCanvasCache m_kCanvas;
    float m_fGaugeDuration = 0;
    float m_fGaugeEnd = 0;
    float m_fBannerTime = 0;
    engine::Ref<engine::Camera> m_kMainCamera;
};

class UIGamePauseState : public BaseUIGameState {
public:
    void Resume();

protected:
    void ShowInternal() override;
    void HideInternal() override;

private:
    void OnResume(eGameplayPauses e);
};

class UIGameOverState : public BaseUIGameState {
protected:
    void ShowInternal() override;
};

class UISuccessState : public BaseUIGameState {
public:
    std::array<engine::Ref<engine::Image>, 3> m_akStars;
    engine::Ref<calyx::UIBaseSelectable> m_kNextLevelButton;
    engine::Ref<calyx::UIBaseSelectable> m_kMenuButton;
    engine::Ref<calyx::UIBaseSelectable> m_kRetryButton;
    engine::Ref<engine::Text> m_tTitle;
    float mfWaitForStars = 0.2f, mfWaitForEachStar = 0.35f, mfWaitForButtons = 0.2f;
    // Stars shown so far by the sequence.
    int ShownStars() const { return m_iShownStars; }
    void NextLevel();

protected:
    void ShowInternal() override;

private:
    engine::Routine ShowRoutine();
    // Menu and next level side by side, retry under next level; menu and retry alone when
    // there is no next level.
    void LinkButtons(bool bNext);
    int m_iShownStars = 0;
    bool m_bSequenceDone = false;
};

// Builds the scene's in-match UI: its canvas, the popup layer, the states and the manager.
// The manager starts on the start screen once the match has loaded.
UIGameManager* BuildMatchScreens(engine::Engine& kEngine, GameplayManager& kMatch);

}  // namespace duskmere
