#include "game/menu/MainMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/boot/CalyxManager.h"
#include "framework/calyx/boot/LevelLoader.h"
#include "framework/calyx/boot/LoadingData.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/input/InputConsts.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "framework/calyx/ui/UIUtilities.h"
#include "framework/calyx/video/GenericVideoPlayer.h"
#include "game/core/Palette.h"
#include "game/content/ArtManifest.h"
#include "game/menu/UiBuild.h"
#include "game/profile/DataManager.h"
#include "game/ui/popups/PopupManager.h"

namespace duskmere {
namespace {

struct MenuHostSlot {
    IMenuHost* host = nullptr;
};

}  // namespace

void SetMenuHost(engine::Engine& kEngine, IMenuHost* kHost) { kEngine.Services().Get<MenuHostSlot>().host = kHost; }
IMenuHost* MenuHost(engine::Engine& kEngine) { return kEngine.Services().Get<MenuHostSlot>().host; }

// ---- states ----

MainMenuManager* BaseMainMenuState::GetMainMenuManager() const { return dynamic_cast<MainMenuManager*>(GetUIManager()); }

void BaseMainMenuState::Init(calyx::UIManager* kManager) {
    UIBaseState::Init(kManager);
    AddInputBinding([this](const engine::InputActionEventData&) { Back(); }, engine::InputActionEventType::ButtonJustPressed,
                    calyx::InputConsts::Action::UICancel);
}

void BaseMainMenuState::Back() {
    // An open popup takes the back action itself.
    PopupManager* popups = GetEngine().Scenes().FindFirst<PopupManager>();
    if (popups && popups->HasCurrentPopup()) return;
    if (m_eBackState != eMainMenuStates::INVALID && !IsInTransition())
        if (MainMenuManager* m = GetMainMenuManager()) m->ChangeStateAsync(m_eBackState);
}

void BaseMainMenuState::ShowInternal() {
    if (m_fnRefresh) m_fnRefresh();
    UIBaseState::ShowInternal();
}

void BaseMainMenuState::ShowCompleted() {
    UIBaseState::ShowCompleted();
    calyx::LevelLoader::HideLoading(GetEngine());
}

calyx::UIBaseState* MainMenuManager::StateAt(eMainMenuStates eState) const {
    const int i = static_cast<int>(eState);
    if (i < 0 || i >= static_cast<int>(m_akStates.size())) return nullptr;
    return m_akStates[static_cast<std::size_t>(i)].Get();
}

void MainMenuManager::ChangeState(eMainMenuStates eState) { UIManager::ChangeState(StateAt(eState)); }
void MainMenuManager::ChangeStateAsync(eMainMenuStates eState) { UIManager::ChangeStateAsync(StateAt(eState)); }

eMainMenuStates MainMenuManager::CurrentMenuState() const {
    for (std::size_t i = 0; i < m_akStates.size(); ++i)
        if (m_akStates[i].Get() && m_akStates[i].Get() == CurrentState()) return static_cast<eMainMenuStates>(i);
    return eMainMenuStates::INVALID;
}

void MainMenuManager::OnFirstFrame() {
    UIManager::OnFirstFrame();
    const bool shown = calyx::LoadingData::Of(GetEngine()).IntroLogoShown();
    ChangeState(shown ? m_eDefaultState : m_eIntroState);
}

void LogoAnimationState::ShowInternal() {
    BaseMainMenuState::ShowInternal();
    calyx::LevelLoader::HideLoading(GetEngine());
    if (calyx::GenericVideoPlayer* v = m_kGenericVideoPlayer.Get()) v->Play();
}

void LogoAnimationState::ShowCompleted() {
    BaseMainMenuState::ShowCompleted();
    StartRoutine(WaitForTheEnd());
}

engine::Routine LogoAnimationState::WaitForTheEnd() {
    auto playing = [this] {
        calyx::GenericVideoPlayer* v = m_kGenericVideoPlayer.Get();
        if (!v || !v->IsPlaying()) return false;
        // Any click, tap or key skips the intro.
        const auto& in = GetEngine().Services().Get<engine::InputState>();
        if (in.GetMouseButtonDown(engine::MouseButton::Left) || in.TouchCount() > 0 || in.GetKeyDown(engine::Key::Space) ||
            in.GetKeyDown(engine::Key::Enter) || in.GetKeyDown(engine::Key::Escape)) v->Skip();
        return v->IsPlaying();
    };
    co_await engine::While(playing);
    if (MainMenuManager* m = GetMainMenuManager()) m->ChangeState(eMainMenuStates::Face);
}

void LogoAnimationState::Skip() {
    if (calyx::GenericVideoPlayer* v = m_kGenericVideoPlayer.Get()) v->Skip();
}

void LogoAnimationState::HideInternal() {
    BaseMainMenuState::HideInternal();
    calyx::LoadingData::Of(GetEngine()).SetIntroLogoShown(true);
    if (calyx::GenericVideoPlayer* v = m_kGenericVideoPlayer.Get()) {
        v->Stop();
        v->GetGameObject()->SetActive(false);
    }
}

void CreditsState::ShowInternal() {
    BaseMainMenuState::ShowInternal();
    if (engine::RectTransform* rt = m_rtCreditSlider.Get()) rt->SetAnchoredPosition({0, -700});
}

void CreditsState::OnFrame() {
    engine::RectTransform* rt = m_rtCreditSlider.Get();
    if (!rt || !IsShown()) return;
    engine::Vector2 p = rt->AnchoredPosition();
    p.y += m_fRatioScreenHeigthSpeed * 1080.0f * GetEngine().Time().UnscaledDeltaTime();
    // Endless: once the text has left at the top it comes in again from below.
    if (p.y > 1300) p.y = -700;
    rt->SetAnchoredPosition(p);
}

void SwitchControlsState::ShowInternal() {
    BaseMainMenuState::ShowInternal();
    if (m_iInitialItemIndex >= 0 && m_iInitialItemIndex < static_cast<int>(m_akItems.size())) ShowPage(m_iInitialItemIndex);
}

void SwitchControlsState::ShowPage(int i) {
    m_iCurrentItemIndex = i;
    for (std::size_t k = 0; k < m_akItems.size(); ++k) {
        if (engine::GameObject* o = m_akItems[k].Get()) o->SetActive(static_cast<int>(k) == i);
        if (k < m_akIndicators.size())
            if (engine::Image* d = m_akIndicators[k].Get())
                d->SetColor(static_cast<int>(k) == i ? palette::Gold : palette::Dusk);
    }
}

void SwitchControlsState::Next() {
    if (m_iCurrentItemIndex + 1 < static_cast<int>(m_akItems.size())) ShowPage(m_iCurrentItemIndex + 1);
}
void SwitchControlsState::Previous() {
    if (m_iCurrentItemIndex > 0) ShowPage(m_iCurrentItemIndex - 1);
}

// ---- the level wheel ----

void LevelMenuSliceManager::Activate(bool bReset) { Activate(bReset, DataManager::NextLevel()); }

void LevelMenuSliceManager::Activate(bool bReset, int iLevel) {
    if (!m_afButtonFocusDegrees.empty()) {
        m_fMinAngle = m_afButtonFocusDegrees.front();
        m_fMaxAngle = m_afButtonFocusDegrees.back();
    }
    if (bReset) {
        const int i = std::clamp(iLevel, 0, std::max(0, static_cast<int>(m_afButtonFocusDegrees.size()) - 1));
        m_fStartingAngle = m_bUseStoredDegree && !m_afButtonFocusDegrees.empty()
                               ? m_afButtonFocusDegrees[static_cast<std::size_t>(i)]
                               : m_fMinAngle;
    }
    MenuSliceManager::Activate(bReset);
}

int LevelMenuSliceManager::FocusedLevel() const {
    int best = -1;
    float bestDistance = 1e9f;
    for (std::size_t i = 0; i < m_afButtonFocusDegrees.size(); ++i) {
        const float d = std::fabs(m_afButtonFocusDegrees[i] - CurrentAngle());
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void LevelButton::OnCreate() {
    UIBaseSelectable::OnCreate();
    Refresh();
}

void LevelButton::Refresh() {
    const int stars = DataManager::GetLevelStars(m_iLevel);
    for (std::size_t i = 0; i < m_auiLevelStars.size(); ++i)
        if (engine::Image* img = m_auiLevelStars[i].Get())
            img->SetColor(static_cast<int>(i) < stars ? palette::Gold : engine::Color{1, 1, 1, 0.18f});
    const bool open = m_bAvailable && m_iLevel <= DataManager::NextLevel();
    if (engine::Button* b = Button()) b->SetInteractable(open);
    if (engine::Text* t = m_kLabel.Get()) {
        t->SetText(m_bAvailable ? std::to_string(m_iLevel + 1) : "-");
        t->SetColor(open ? palette::Cream : engine::Color{0.8f, 0.75f, 0.9f, 0.45f});
    }
    if (engine::Image* img = GetComponent<engine::Image>()) img->SetColor(open ? engine::Color::White() : engine::Color{0.35f, 0.32f, 0.45f, 0.8f});
}

void LevelButton::OnLateFrame() {
    // Upright while the wheel turns under it.
    if (engine::Transform* t = GetTransform()) t->SetRotation(engine::Quaternion::Identity());
}

void LevelsMenuState::OnCreate() {
    BaseMainMenuState::OnCreate();
    if (m_bUnlockAllLevels) DataManager::SetNextLevel(DataManager::Levels - 1);
}

void LevelsMenuState::Init(calyx::UIManager* kManager) {
    BaseMainMenuState::Init(kManager);
    // The wheel's own controller map: levels left and right, worlds up and down.
    namespace Action = calyx::InputConsts::Action;
    using Data = const engine::InputActionEventData&;
    constexpr auto kPressed = engine::InputActionEventType::ButtonJustPressed;
    constexpr auto kNegative = engine::InputActionEventType::NegativeButtonJustPressed;
    AddInputBinding([this](Data) { SelectLevel(m_iSelectedLevel + 1, true); }, kPressed, Action::ChangeLevel);
    AddInputBinding([this](Data) { SelectLevel(m_iSelectedLevel - 1, true); }, kNegative, Action::ChangeLevel);
    AddInputBinding([this](Data) { NextWorld(); }, kPressed, Action::ChangeWorld);
    AddInputBinding([this](Data) { PreviousWorld(); }, kNegative, Action::ChangeWorld);
    AddInputBinding([this](Data) { LoadLevel(m_iSelectedLevel); }, kPressed, Action::LoadLevel);
    AddInputBinding([this](Data) { Back(); }, kPressed, Action::Back);
    AddInputBinding(
        [this](Data) {
            if (MainMenuManager* m = GetMainMenuManager(); m && !IsInTransition()) m->ChangeStateAsync(eMainMenuStates::Wiki);
        },
        kPressed, Action::ShowWiki);
}

int LevelsMenuState::WorldAtAngle(float fAngle) const {
    for (std::size_t i = 0; i < m_aiWorldsNameDegrees.size(); ++i)
        if (fAngle < static_cast<float>(m_aiWorldsNameDegrees[i])) return static_cast<int>(i);
    return 0;
}

void LevelsMenuState::ShowInternal() {
    BaseMainMenuState::ShowInternal();
    if (engine::Text* t = m_tStarCounterLabel.Get())
        t->SetText(std::to_string(DataManager::GetGainedStars()) + "/" + std::to_string(DataManager::Stars));
    if (LevelMenuSliceManager* w = m_oSliceManager.Get()) {
        for (auto& b : w->m_lLevelButtons)
            if (LevelButton* lb = b.Get()) lb->Refresh();
        w->Activate(true);
    }
    m_iShownWorldName = -1;
}

void LevelsMenuState::ShowCompleted() {
    BaseMainMenuState::ShowCompleted();
    // The menu's completion makes every button interactable: lock the closed levels again.
    if (LevelMenuSliceManager* w = m_oSliceManager.Get())
        for (auto& b : w->m_lLevelButtons)
            if (LevelButton* lb = b.Get()) lb->Refresh();
    SelectLevel(std::min(DataManager::NextLevel(), m_iAvailableLevels - 1), true);
}

void LevelsMenuState::HideInternal() {
    BaseMainMenuState::HideInternal();
    if (LevelMenuSliceManager* w = m_oSliceManager.Get()) w->Deactivate();
}

void LevelsMenuState::OnFrame() {
    LevelMenuSliceManager* w = m_oSliceManager.Get();
    if (!w || !IsShown()) return;
    const int world = WorldAtAngle(w->CurrentAngle());
    if (world != m_iShownWorldName) {
        m_iShownWorldName = world;
        if (engine::Text* t = m_uiWorldName.Get())
            t->SetText(calyx::LocalizationManager::Localize("UI_WORLD_NAME_" + std::to_string(world + 1), "UI"));
        if (m_iShownWorldName >= 0) calyx::HapticManager::Haptic(calyx::eHaptic::Selection);
    }
}

bool LevelsMenuState::SelectWorld(int w) {
    if (w < 0 || w >= WorldCount()) return false;
    m_iSelectedWorld = w;
    if (LevelMenuSliceManager* s = m_oSliceManager.Get())
        s->SpinToAngle(static_cast<float>(m_aiWorldsPositionDegrees[static_cast<std::size_t>(w)]), true);
    return true;
}

void LevelsMenuState::SelectLevel(int iLevel, bool bSpin) {
    if (iLevel < 0 || iLevel > DataManager::NextLevel() || iLevel >= m_iAvailableLevels) return;
    m_iSelectedLevel = iLevel;
    LevelMenuSliceManager* s = m_oSliceManager.Get();
    if (!s || iLevel >= static_cast<int>(s->m_lLevelButtons.size())) return;
    LevelButton* b = s->m_lLevelButtons[static_cast<std::size_t>(iLevel)].Get();
    if (b && GetUIManager() && GetUIManager()->EventSystem()) GetUIManager()->EventSystem()->SetSelectedGameObject(b->SelectionObject());
    if (bSpin && b) SelectWorld(b->m_iWorld);
}

void LevelsMenuState::NextWorld() {
    if (SelectWorld(m_iSelectedWorld + 1)) SelectLevel(mk_iLevelsPerWorld * m_iSelectedWorld, false);
}

void LevelsMenuState::PreviousWorld() {
    if (SelectWorld(m_iSelectedWorld - 1)) SelectLevel(mk_iLevelsPerWorld * m_iSelectedWorld + 3, false);
}

void LevelsMenuState::LoadLevel(int iLevel) {
    if (iLevel < 0 || iLevel >= m_iAvailableLevels || iLevel > DataManager::NextLevel()) return;
    Hide();
    calyx::AudioManager::StopMusic();
    calyx::LoadingData::Of(GetEngine()).SetGameplayLevel(iLevel);
    calyx::LevelLoader::Load(GetEngine(), std::string(calyx::SceneNames::GameLevel));
}

}  // namespace duskmere
