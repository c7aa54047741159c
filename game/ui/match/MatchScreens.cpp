#include "game/ui/match/MatchScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/input/InputState.h"
#include "framework/calyx/video/GenericVideoPlayer.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/boot/LevelLoader.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/input/InputConsts.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/core/TowerData.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LevelDataManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/match/Tutorials.h"
#include "game/ui/popups/PopupManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

namespace Action = calyx::InputConsts::Action;
using engine::InputActionEventType;

namespace {

void Play(engine::Engine& e, const char* sName) {
    if (auto clip = GameContent::Sound(e, sName)) calyx::AudioManager::PlaySFX(clip);
}

void SetShown(engine::Component* c, bool bOn) {
    if (c && c->GetGameObject()->ActiveSelf() != bOn) c->GetGameObject()->SetActive(bOn);
}

template <class T>
void SetShown(const engine::Ref<T>& r, bool bOn) {
    SetShown(static_cast<engine::Component*>(r.Get()), bOn);
}

}  // namespace

// ---------------------------------------------------------------- base and manager

UIGameManager* BaseUIGameState::GameManager() const {
    // The manager owns this state, so a pointer seen once stays its manager: cast only anew.
    calyx::UIManager* m = GetUIManager();
    if (m != m_kCastFrom) {
        m_kCastFrom = m;
        m_kCastTo = dynamic_cast<UIGameManager*>(m);
    }
    return m_kCastTo;
}

GameplayManager* BaseUIGameState::Match() const {
    UIGameManager* m = GameManager();
    return m ? m->m_kGameplayManager.Get() : nullptr;
}

bool BaseUIGameState::PreventDeselection() const {
    return m_bPreventDeselection && calyx::ControllerManager::HasController();
}

BaseUIGameState* UIGameManager::State(eUIGameStates e) const {
    const int i = static_cast<int>(e);
    if (i < 0 || i >= static_cast<int>(m_akStates.size())) return nullptr;
    return dynamic_cast<BaseUIGameState*>(m_akStates[static_cast<std::size_t>(i)].Get());
}

eUIGameStates UIGameManager::CurrentStateId() const {
    for (std::size_t i = 0; i < m_akStates.size(); ++i)
        if (m_akStates[i].Get() && m_akStates[i].Get() == CurrentState()) return static_cast<eUIGameStates>(i);
    return eUIGameStates::INVALID;
}

void UIGameManager::ChangeState(eUIGameStates e) { calyx::UIManager::ChangeState(State(e)); }

void UIGameManager::ChangeStateAsync(eUIGameStates e) { calyx::UIManager::ChangeStateAsync(State(e)); }

void UIGameManager::Restart() {
    GameplayManager* match = m_kGameplayManager.Get();
    LoadLevel(match ? match->Level() : LoadingData::Of(GetEngine()).GameplayLevel());
}

void UIGameManager::LoadLevel(int iLevel) {
    if (calyx::UIBaseState* s = CurrentState()) s->Hide();
    LoadingData::Of(GetEngine()).SetGameplayLevel(iLevel);
    if (calyx::LevelLoader::TryFind(GetEngine())) {
        calyx::LevelLoader::Load(GetEngine(), kGameLevelScene);
        return;
    }
    // At the start of a later frame, never from inside this frame's UI step.
    GetEngine().Scenes().LoadAsync(kGameLevelScene);
}

void UIGameManager::BackToMenu() {
    if (!calyx::LevelLoader::TryFind(GetEngine())) {
        Restart();
        return;
    }
    if (calyx::UIBaseState* s = CurrentState()) s->Hide();
    calyx::LevelLoader::Load(GetEngine(), std::string(calyx::SceneNames::Menu));
}

void UIGameManager::OnFirstFrame() {
    calyx::UIManager::OnFirstFrame();
    StartRoutine(WaitForLoading());
}

engine::Routine UIGameManager::WaitForLoading() {
    engine::Ref<GameplayManager> match = m_kGameplayManager;
    auto loading = [match] { return match && match->IsLoading(); };
    co_await engine::While(loading);
    GameplayManager* m = match.Get();
    if (!m) co_return;
    if (calyx::LevelLoader::TryFind(GetEngine())) calyx::LevelLoader::HideLoading(GetEngine());
    ChangeState(m->Level() == 0 ? m_eIntroState : m_eDefaultState);
}

// ---------------------------------------------------------------- start screen

std::vector<eTowerType> UIGameStartState::GetSelectedTowers(bool bExcludeEmptySlots) const {
    std::vector<eTowerType> out;
    for (eTowerType e : m_aeTowerTypes)
        if (!bExcludeEmptySlots || e != eTowerType::INVALID) out.push_back(e);
    return out;
}

void UIGameStartState::ShowInternal() {
    if (m_fnBuildRow) {
        auto build = std::move(m_fnBuildRow);
        m_fnBuildRow = nullptr;
        build();
        if (GameplayManager* match = Match(); match && m_tTitle) m_tTitle->SetText(uikit::Fill(uikit::Text("UI_LEVEL"), {std::to_string(match->Level() + 1)}));
    }
    BaseUIGameState::ShowInternal();
    m_bPlayPressed = false;
    SetShown(m_uiBackButton, calyx::LevelLoader::TryFind(GetEngine()) != nullptr);
    RefreshRow();
}

void UIGameStartState::OnCancel() {
    if (m_bPlayPressed || IsInTransition() || !calyx::LevelLoader::TryFind(GetEngine())) return;
    if (UIGameManager* m = GameManager()) m->BackToMenu();
}

void UIGameStartState::CyclePick(int iSlot) {
    if (iSlot < m_iImposed || iSlot >= static_cast<int>(m_aeTowerTypes.size())) return;
    // The kinds offered: unlocked, in ascending order, not already in the row.
    std::vector<eTowerType> offered;
    for (eTowerType e : DataManager::UnlockedTowers())
        if (std::find(m_aeTowerTypes.begin(), m_aeTowerTypes.end(), e) == m_aeTowerTypes.end()) offered.push_back(e);
    std::sort(offered.begin(), offered.end());
    eTowerType& pick = m_aeTowerTypes[static_cast<std::size_t>(iSlot)];
    auto next = std::upper_bound(offered.begin(), offered.end(), pick);
    pick = next == offered.end() ? (offered.empty() ? pick : offered.front()) : *next;
    if (offered.empty()) pick = pick;  // nothing else to choose: the pick stays
    engine::Log::Message("UIGameStartState - CyclePick(). Slot {} : {}", iSlot,
                         pick == eTowerType::INVALID ? std::string("none") : std::string(ToString(pick)));
    RefreshRow();
}

void UIGameStartState::RefreshRow() {
    const ArtManifest& art = ArtManifest::Of(GetEngine());
    for (std::size_t i = 0; i < m_aeTowerTypes.size() && i < m_akSlotImages.size(); ++i) {
        const eTowerType e = m_aeTowerTypes[i];
        engine::Image* img = m_akSlotImages[i].Get();
        engine::Text* name = i < m_akSlotNames.size() ? m_akSlotNames[i].Get() : nullptr;
        if (img) {
            img->SetSprite(e == eTowerType::INVALID ? art.Sprite("ui/play") : art.Sprite(fmt::format("towers/{}/portrait", ToString(e))));
            img->SetColor(e == eTowerType::INVALID ? engine::Color{1, 1, 1, 0.25f} : engine::Color::White());
        }
        if (name) {
            std::string s = e == eTowerType::INVALID ? uikit::Text("UI_FREE_PICK")
                                                     : uikit::Text(TowerDataManager::GetTower(e).LocalizationName(), "TOWERS");
            if (static_cast<int>(i) >= m_iImposed) s += "  " + uikit::Text("UI_TAP_TO_CHANGE");
            name->SetText(s);
        }
    }
}

void UIGameStartState::StartGame() {
    if (m_bPlayPressed) return;
    const auto row = GetSelectedTowers(false);
    const bool bEmpty = std::find(row.begin(), row.end(), eTowerType::INVALID) != row.end();
    UIGameManager* mgr = GameManager();
    PopupManager* popups = mgr ? mgr->m_kPopupManager.Get() : nullptr;
    if (bEmpty && popups) {
        engine::Ref<UIGameStartState> self(this);
        if (popups->ShowPopup_YesNo(uikit::Text(m_ksUnusedSlotsTitle, "TUT_BUTTONS"), uikit::Text(m_ksUnusedSlotsMessage, "TUT_BUTTONS"),
                                    [self] {
                                        if (self) self->Starting();
                                    },
                                    [] {}))
            return;
    }
    Starting();
}

void UIGameStartState::Starting() {
    m_bPlayPressed = true;
    Play(GetEngine(), "Match/WaveStart");
    GameplayManager* match = Match();
    if (match && match->MatchStoreManager()) match->MatchStoreManager()->SetAvailableTowers(GetSelectedTowers(true));
    if (UIGameManager* m = GameManager()) m->ChangeStateAsync(eUIGameStates::Gameplay);
}

void UIGameStartState::HideCompleted() {
    BaseUIGameState::HideCompleted();
    // The match starts only once the start screen has left.
    if (m_bPlayPressed)
        if (GameplayManager* match = Match(); match && match->GameTimer() == 0) match->StartMatch();
}

// ---------------------------------------------------------------- tower menus

void UITowerCreationMenu::Open(engine::Vector2 vCanvasPoint, bool bBelow) {
    UIGameplayState* hud = m_uiGameplayState.Get();
    GameplayManager* match = hud ? hud->Match() : nullptr;
    MatchStoreManager* store = match ? match->MatchStoreManager() : nullptr;
    std::vector<eTowerType> kinds = store ? store->AvailableTowers() : std::vector<eTowerType>{};
    m_iOffered = std::min(static_cast<int>(kinds.size()), mk_iMaxTowers);
    const ArtManifest& art = ArtManifest::Of(GetEngine());
    constexpr float kButton = 150, kGap = 14;
    const float total = m_iOffered * kButton + (m_iOffered - 1) * kGap;
    for (int i = 0; i < mk_iMaxTowers; ++i) {
        Choice& c = m_akChoices[static_cast<std::size_t>(i)];
        const bool bOn = i < m_iOffered;
        c.eTower = bOn ? kinds[static_cast<std::size_t>(i)] : eTowerType::INVALID;
        if (calyx::UIBaseSelectable* el = c.kElement.Get()) {
            el->GetGameObject()->SetActive(bOn);
            if (bOn) {
                if (auto* rt = el->GetGameObject()->GetComponent<engine::RectTransform>())
                    rt->SetAnchoredPosition({-total / 2 + kButton / 2 + i * (kButton + kGap), 0});
                if (c.kImage) c.kImage->SetSprite(art.Sprite(fmt::format("towers/{}/portrait", ToString(c.eTower))));
            }
        }
    }
    if (auto* rt = GetGameObject()->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition({vCanvasPoint.x, vCanvasPoint.y + (bBelow ? -150.0f : 150.0f)});
    m_eHighlighted = m_iOffered > 0 ? m_akChoices[0].eTower : eTowerType::INVALID;
    Refresh();
    Show();
}

void UITowerCreationMenu::Refresh() {
    UIGameplayState* hud = m_uiGameplayState.Get();
    GameplayManager* match = hud ? hud->Match() : nullptr;
    MatchStoreManager* store = match ? match->MatchStoreManager() : nullptr;
    calyx::UIBaseSelectable* first = nullptr;
    // Kept between calls: coins change every few frames in a battle.
    std::vector<engine::Button*>& row = m_akRow;
    row.clear();
    row.reserve(mk_iMaxTowers);
    for (int i = 0; i < m_iOffered; ++i) {
        Choice& c = m_akChoices[static_cast<std::size_t>(i)];
        const int cost = store ? store->GetBaseTowerCost(c.eTower) : 0;
        const bool can = store && store->CanBuyTower(c.eTower);
        if (c.kCost) {
            c.kCost->SetText(std::to_string(cost));
            c.kCost->SetColor(can ? engine::Color{1.0f, 0.85f, 0.35f, 1} : engine::Color{0.62f, 0.45f, 0.85f, 1});
        }
        if (c.kImage) c.kImage->SetColor(can ? engine::Color::White() : engine::Color{0.45f, 0.42f, 0.55f, 0.8f});
        if (c.kButton) c.kButton->SetInteractable(can);
        if (can && !first) first = c.kElement.Get();
        if (can && c.kButton) row.push_back(c.kButton.Get());
    }
    // Controller navigation skips what cannot be bought.
    for (std::size_t i = 0; i < row.size(); ++i) {
        engine::Navigation n;
        if (i > 0) n.selectOnLeft = row[i - 1];
        if (i + 1 < row.size()) n.selectOnRight = row[i + 1];
        row[i]->SetNavigation(n);
    }
}

calyx::UIBaseSelectable* UITowerCreationMenu::SelectableObject() const {
    for (int i = 0; i < m_iOffered; ++i) {
        const Choice& c = m_akChoices[static_cast<std::size_t>(i)];
        if (c.kButton && c.kButton->Interactable()) return c.kElement.Get();
    }
    return nullptr;
}

void UITowerManagementMenu::Open(BaseTower* kTower, engine::Vector2 vCanvasPoint, bool bBelow) {
    m_kBaseTower = kTower;
    if (auto* rt = GetGameObject()->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition({vCanvasPoint.x, vCanvasPoint.y + (bBelow ? -150.0f : 150.0f)});
    Refresh();
    Show();
}

void UITowerManagementMenu::Refresh() {
    BaseTower* tower = m_kBaseTower.Get();
    UIGameplayState* hud = m_uiGameplayState.Get();
    GameplayManager* match = hud ? hud->Match() : nullptr;
    MatchStoreManager* store = match ? match->MatchStoreManager() : nullptr;
    // Before the upgrade tutorial has ever come up the menu offers nothing.
    const bool bAllowed = DataManager::CanUpgradeTower();
    SetShown(m_uiRemoveButton, bAllowed && tower);
    if (!tower || !store || !bAllowed) {
        SetShown(m_uiUpgradeButton, false);
        if (m_uiUpgradeInfo) m_uiUpgradeInfo->SetText(bAllowed ? "" : uikit::Text("UI_UPGRADES_LATER"));
        return;
    }
    const ArtManifest& art = ArtManifest::Of(GetEngine());
    if (m_uiRemoveLabel)
        m_uiRemoveLabel->SetText(uikit::Fill(uikit::Text("UI_SELL_REFUND"), {std::to_string(store->GetTowerRemoveMoneyBackAmount(tower))}));
    if (m_uiRemoveImage) m_uiRemoveImage->SetSprite(art.Sprite(fmt::format("towers/{}/portrait", ToString(tower->TowerType()))));
    m_bIsFullyUpgraded = store->IsTowerFullyUpgraded(tower);
    SetShown(m_uiUpgradeButton, !m_bIsFullyUpgraded);
    engine::Button* remove = m_uiRemoveButton ? m_uiRemoveButton->Button() : nullptr;
    engine::Button* upgrade = m_uiUpgradeButton ? m_uiUpgradeButton->Button() : nullptr;
    if (m_bIsFullyUpgraded) {
        if (m_uiUpgradeInfo) m_uiUpgradeInfo->SetText(uikit::Fill(uikit::Text("UI_TOWER_TOP_LEVEL"), {std::to_string(tower->CurrentUpgrade() + 1)}));
        if (remove) remove->SetNavigation({});
        return;
    }
    const int cost = store->GetTowerUpgradeCost(tower);
    const bool can = store->CanBuyTowerUpgrade(tower);
    const TowerData& data = TowerDataManager::GetTower(tower->TowerType());
    const auto& levels = data.Levels();
    const std::size_t next = static_cast<std::size_t>(tower->CurrentUpgrade() + 1);
    if (m_uiUpgradeLabel) {
        m_uiUpgradeLabel->SetText(uikit::Fill(uikit::Text("UI_UPGRADE_COST"), {std::to_string(cost)}));
        m_uiUpgradeLabel->SetColor(can ? engine::Color{1.0f, 0.85f, 0.35f, 1} : engine::Color{0.62f, 0.45f, 0.85f, 1});
    }
    if (m_uiUpgradeImage) m_uiUpgradeImage->SetColor(can ? engine::Color::White() : engine::Color{0.45f, 0.42f, 0.55f, 0.8f});
    if (m_uiUpgradeInfo && next < levels.size()) {
        const auto& now = tower->LevelData();
        const auto& then = levels[next];
        m_uiUpgradeInfo->SetText(uikit::Fill(uikit::Text("UI_UPGRADE_INFO"),
                                             {std::to_string(next + 1), fmt::format("{:g}", now.Damage()),
                                              fmt::format("{:g}", then.Damage()), fmt::format("{:g}", now.ShootDistance()),
                                              fmt::format("{:g}", then.ShootDistance())}));
    }
    if (upgrade) upgrade->SetInteractable(can);
    if (remove && upgrade) {
        engine::Navigation nr, nu;
        if (can) {
            nr.selectOnRight = upgrade;
            nu.selectOnLeft = remove;
        }
        remove->SetNavigation(nr);
        upgrade->SetNavigation(nu);
    }
}

calyx::UIBaseSelectable* UITowerManagementMenu::SelectableObject() const {
    calyx::UIBaseSelectable* up = m_uiUpgradeButton.Get();
    if (up && up->GetGameObject()->ActiveSelf() && up->Button() && up->Button()->Interactable()) return up;
    calyx::UIBaseSelectable* rm = m_uiRemoveButton.Get();
    return rm && rm->GetGameObject()->ActiveSelf() ? rm : nullptr;
}

// ---------------------------------------------------------------- tactical pause colours

void TacticalPauseEffect::OnEnable() {
    if (GameplayManager* m = m_kGameplayManager.Get()) {
        m->OnPause.Subscribe(this, &TacticalPauseEffect::OnPause);
        m->OnResume.Subscribe(this, &TacticalPauseEffect::OnResume);
    }
}

void TacticalPauseEffect::OnDisable() {
    if (GameplayManager* m = m_kGameplayManager.Get()) {
        m->OnPause.Unsubscribe(this, &TacticalPauseEffect::OnPause);
        m->OnResume.Unsubscribe(this, &TacticalPauseEffect::OnResume);
    }
}

void TacticalPauseEffect::OnPause(eGameplayPauses e) {
    if (e == eGameplayPauses::Tactic) Begin(0, 1);
}

void TacticalPauseEffect::OnResume(eGameplayPauses e) {
    if (e == eGameplayPauses::Tactic) Begin(1, 0);
}

void TacticalPauseEffect::Begin(float fFrom, float fTo) {
    if (!m_bCollected) {
        // The rings' art: every sprite under the rings manager's board at the first pause.
        m_bCollected = true;
        GameplayManager* m = m_kGameplayManager.Get();
        CirclesManager* circles = m ? m->CirclesManager() : nullptr;
        if (circles)
            for (const auto& c : circles->Circles())
                if (Circle* ring = c.Get())
                    for (engine::SpriteRenderer* sr : ring->GetGameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
                        if (sr->SortingLayer() <= 2) {
                            m_akSprites.emplace_back(sr);
                            m_acOriginal.push_back(sr->GetColor());
                        }
    }
    // A reversal mid-way takes as long as the first part had run.
    TransitionTimeRemaining = IsTransitioning() ? m_fFade - TransitionTimeRemaining : m_fFade;
    m_fFrom = fFrom;
    m_fTo = fTo;
}

void TacticalPauseEffect::OnFrame() {
    if (TransitionTimeRemaining <= 0) return;
    const float t = 1 - TransitionTimeRemaining / m_fFade;
    Apply(m_fFrom + (m_fTo - m_fFrom) * t);
    // Unscaled: the pause holds the match clock, not the colours.
    TransitionTimeRemaining -= GetEngine().Time().UnscaledDeltaTime();
    if (TransitionTimeRemaining <= 0) {
        TransitionTimeRemaining = 0;
        Apply(m_fTo);
    }
}

void TacticalPauseEffect::Apply(float fAmount) {
    m_fAmount = fAmount;
    for (std::size_t i = 0; i < m_akSprites.size(); ++i)
        if (engine::SpriteRenderer* sr = m_akSprites[i].Get()) {
            const engine::Color o = m_acOriginal[i];
            const engine::Color p = m_cSpritesColorPause;
            sr->SetColor({o.r * (1 - fAmount + p.r * fAmount), o.g * (1 - fAmount + p.g * fAmount),
                          o.b * (1 - fAmount + p.b * fAmount), o.a});
        }
}

// ---------------------------------------------------------------- pause, game over, success

void UIGamePauseState::ShowInternal() {
    BaseUIGameState::ShowInternal();
    if (GameplayManager* m = Match()) m->OnResume.Subscribe(this, &UIGamePauseState::OnResume);
    calyx::AudioManager::PauseMusic();
    Play(GetEngine(), "Match/Pause");
}

void UIGamePauseState::HideInternal() {
    BaseUIGameState::HideInternal();
    if (GameplayManager* m = Match()) m->OnResume.Unsubscribe(this, &UIGamePauseState::OnResume);
    calyx::AudioManager::ResumeMusic();
}

void UIGamePauseState::Resume() {
    if (GameplayManager* m = Match()) m->Resume(eGameplayPauses::Pause);
}

// ---------------------------------------------------------------- intro

namespace {

bool PadPressed(const engine::InputState& in) {
    for (int pad = 0; pad < engine::InputState::kMaxGamepads; ++pad)
        for (engine::GamepadButton b : {engine::GamepadButton::A, engine::GamepadButton::B, engine::GamepadButton::Start})
            if (in.GetGamepadButtonDown(pad, b)) return true;
    return false;
}

}  // namespace

void UIGameIntroState::OnCreate() {
    BaseUIGameState::OnCreate();
    if (engine::Image* o = m_imgOverlay.Get()) o->GetGameObject()->SetActive(false);
}

void UIGameIntroState::ShowInternal() {
    BaseUIGameState::ShowInternal();
    if (engine::Image* o = m_imgOverlay.Get()) {
        engine::Color c = o->GetColor();
        c.a = 0;
        o->SetColor(c);
        o->GetGameObject()->SetActive(true);
    }
    if (calyx::GenericVideoPlayer* v = m_kVideo.Get()) {
        v->GetGameObject()->SetActive(true);
        v->Play();
    }
    StartRoutine(WaitThenStart());
}

engine::Routine UIGameIntroState::WaitThenStart() {
    calyx::GenericVideoPlayer* v = m_kVideo.Get();
    const float fWait = v ? std::max(static_cast<float>(v->Length()) - m_fFaderStartSecFromVideoEnd, 0.0f) : 0.0f;
    float fLeft = fWait;
    auto waiting = [this, &fLeft] {
        fLeft -= GetEngine().Time().UnscaledDeltaTime();
        const auto& in = GetEngine().Services().Get<engine::InputState>();
        const bool skip = in.GetMouseButtonDown(engine::MouseButton::Left) || in.TouchCount() > 0 ||
                          in.GetKeyDown(engine::Key::Space) || in.GetKeyDown(engine::Key::Enter) ||
                          in.GetKeyDown(engine::Key::Escape) || PadPressed(in);
        return fLeft > 0 && !skip;
    };
    co_await engine::While(waiting);
    if (UIGameManager* m = GameManager()) m->ChangeStateAsync(eUIGameStates::Start);
}

void UIGameIntroState::HideInternal() {
    BaseUIGameState::HideInternal();
    m_bHasFaded = false;
    // The next screen shows only once the whole fade is over.
    AddWaitingCondition([this] { return !m_bHasFaded; });
    StartRoutine(FadeSequence());
}

engine::Routine UIGameIntroState::FadeSequence() {
    co_await FadeOverlay(0, 1, m_fFadeInDuration);
    if (calyx::GenericVideoPlayer* v = m_kVideo.Get()) {
        v->Stop();
        v->GetGameObject()->SetActive(false);
    }
    co_await engine::RealSeconds(m_fFadeStillDuration);
    co_await FadeOverlay(1, 0, m_fFadeOutDuration);
    if (engine::Image* o = m_imgOverlay.Get()) o->GetGameObject()->SetActive(false);
    m_bHasFaded = true;
}

engine::Routine UIGameIntroState::FadeOverlay(float fFrom, float fTo, float fSeconds) {
    float t = 0;
    for (;;) {
        engine::Image* o = m_imgOverlay.Get();
        if (!o) co_return;
        const float k = fSeconds > 0 ? std::min(t / fSeconds, 1.0f) : 1.0f;
        engine::Color c = o->GetColor();
        c.a = fFrom + (fTo - fFrom) * k;
        o->SetColor(c);
        if (k >= 1) co_return;
        co_await engine::NextFrame();
        t += GetEngine().Time().UnscaledDeltaTime();
    }
}

void UIGamePauseState::OnResume(eGameplayPauses) {
    if (UIGameManager* m = GameManager()) m->ChangeState(eUIGameStates::Gameplay);
}

void UIGameOverState::ShowInternal() {
    BaseUIGameState::ShowInternal();
    Play(GetEngine(), "Match/GameOver");
}

void UISuccessState::ShowInternal() {
    BaseUIGameState::ShowInternal();
    m_iShownStars = 0;
    m_bSequenceDone = false;
    for (auto& s : m_akStars)
        if (engine::Image* img = s.Get()) img->SetSprite(ArtManifest::Of(GetEngine()).Sprite("ui/star_empty"));
    SetShown(m_kNextLevelButton, false);
    SetShown(m_kMenuButton, false);
    SetShown(m_kRetryButton, false);
    Play(GetEngine(), "Match/Success");
    AddWaitingCondition([this] { return !m_bSequenceDone; });
    StartRoutine(ShowRoutine());
}

engine::Routine UISuccessState::ShowRoutine() {
    co_await engine::RealSeconds(mfWaitForStars);
    GameplayManager* match = Match();
    const int stars = match ? std::clamp(match->Stars(), 0, 3) : 0;
    if (m_tTitle) m_tTitle->SetText(uikit::Text(stars == 3 ? "UI_PERFECT" : "UI_SUCCESS"));
    for (int i = 0; i < stars; ++i) {
        if (engine::Image* img = m_akStars[static_cast<std::size_t>(i)].Get())
            img->SetSprite(ArtManifest::Of(GetEngine()).Sprite("ui/star_full"));
        m_iShownStars = i + 1;
        Play(GetEngine(), "Match/Coins");
        co_await engine::RealSeconds(mfWaitForEachStar);
    }
    co_await engine::RealSeconds(mfWaitForButtons);
    match = Match();
    const bool bNext = match && match->Level() < DataManager::NextLevel() &&
                       match->Level() + 1 < static_cast<int>(LevelDataManager::Levels().size());
    SetShown(m_kNextLevelButton, bNext);
    SetShown(m_kMenuButton, true);
    SetShown(m_kRetryButton, true);
    LinkButtons(bNext);
    m_kInitialSelection = bNext ? m_kNextLevelButton : m_kRetryButton;
    m_bSequenceDone = true;
}

void UISuccessState::LinkButtons(bool bNext) {
    auto button = [](const engine::Ref<calyx::UIBaseSelectable>& k) {
        return k ? k->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    };
    engine::Button* menu = button(m_kMenuButton);
    engine::Button* next = button(m_kNextLevelButton);
    engine::Button* retry = button(m_kRetryButton);
    if (!menu || !next || !retry) return;
    auto link = [](engine::Button* b, engine::Button* up, engine::Button* down, engine::Button* left, engine::Button* right) {
        engine::Navigation nav = b->GetNavigation();
        nav.mode = engine::Navigation::Mode::Explicit;
        nav.selectOnUp = up;
        nav.selectOnDown = down;
        nav.selectOnLeft = left;
        nav.selectOnRight = right;
        b->SetNavigation(nav);
    };
    if (bNext) {
        link(menu, nullptr, nullptr, nullptr, next);
        link(next, nullptr, retry, menu, nullptr);
        link(retry, next, nullptr, nullptr, nullptr);
    } else {
        link(menu, nullptr, nullptr, nullptr, retry);
        link(retry, nullptr, nullptr, menu, nullptr);
    }
}

void UISuccessState::NextLevel() {
    GameplayManager* match = Match();
    UIGameManager* mgr = GameManager();
    if (!match || !mgr) return;
    mgr->LoadLevel(std::min(static_cast<int>(DataManager::NextLevel()), match->Level() + 1));
}

}  // namespace duskmere
