/*
 * Drives the in-match HUD: it reflects the state of the match, wave, store, ring and tower
 * managers in labels, gauges and buttons, and passes key, stick and tap input back to them.
 * Subscribe attaches the event handlers on enable and removes them on disable, while OnFrame
 * covers what has to be polled, such as the countdown gauge and the range preview. Choosing a slot
 * leads to SelectSlot, which opens the creation or the management menu; HideTowerMenu is the way
 * back and clears the selected slot, the range disc and the veil on the lives counter together.
 * Pauses are requested from the match, and the HUD reacts when the match reports them.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/input/InputConsts.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/match/CameraFraming.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/PlayerBase.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/match/MatchScreens.h"
#include "game/ui/match/Tutorials.h"
#include "game/ui/popups/PopupManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

namespace Action = calyx::InputConsts::Action;
using engine::InputActionEventType;

// Puts the HUD in its state before any wave. The empty wave text matters later: ShowInternal reads
// it as the sign that no wave has started yet.
void UIGameplayState::OnCreate() {
    BaseUIGameState::OnCreate();
    m_kMainCamera = engine::Camera::Main(GetEngine());
    if (m_uiSkipWaveButton) m_uiSkipWaveButton->GetGameObject()->SetActive(false);
    if (m_tWaves) m_tWaves->SetText("");
    if (m_kNewEnemyButton) m_kNewEnemyButton->GetGameObject()->SetActive(false);
    HideAttackDistance();
    BindActions();
}

void UIGameplayState::OnEnable() {
    BaseUIGameState::OnEnable();
    Subscribe(true);
}

// Mirrors OnEnable in reverse, so the handlers are gone before the base class shuts the screen
// down.
void UIGameplayState::OnDisable() {
    Subscribe(false);
    BaseUIGameState::OnDisable();
}

// Attaches or detaches through one list, so an event added here is covered both ways. A repeated
// call with the same value returns at once, which keeps a handler from being attached twice.
void UIGameplayState::Subscribe(bool bOn) {
    if (bOn == m_bSubscribed) return;
    m_bSubscribed = bOn;
    GameplayManager* m = Match();
    if (!m) {
        // Without a match this call attached nothing, so the flag goes back to false and the next
        // Subscribe(true) tries again instead of returning early.
        m_bSubscribed = false;
        return;
    }
    // Generic in the handler type, because the events carry different arguments.
    auto both = [bOn](auto& ev, auto* self, auto fn) {
        if (bOn)
            ev.Subscribe(self, fn);
        else
            ev.Unsubscribe(self, fn);
    };
    both(m->OnMatchStart, this, &UIGameplayState::OnMatchStart);
    both(m->OnMatchEnd, this, &UIGameplayState::OnMatchEnd);
    // The pause pair has its own flag because EnemyInfoRoutine takes these two handlers off by
    // itself. A disable during that routine finds them already removed and skips them here.
    if (bOn != m_bPauseSubscribed) {
        both(m->OnPause, this, &UIGameplayState::OnPause);
        both(m->OnResume, this, &UIGameplayState::OnResume);
        m_bPauseSubscribed = bOn;
    }
    both(m->OnStartFastForward, this, &UIGameplayState::OnStartFastForward);
    both(m->OnFinishFastForward, this, &UIGameplayState::OnFinishFastForward);
    if (SpawnManager* s = m->SpawnManager()) {
        both(s->OnWavePreparationStarted, this, &UIGameplayState::OnWavePreparationStarted);
        both(s->OnWaveStarted, this, &UIGameplayState::OnWaveStarted);
        both(s->OnFinalWave, this, &UIGameplayState::OnFinalWave);
        both(s->OnEnemyUnlock, this, &UIGameplayState::OnEnemyUnlock);
    }
    if (MatchStoreManager* st = m->MatchStoreManager()) both(st->OnCoinsChange, this, &UIGameplayState::OnCoinsChange);
    if (CirclesManager* c = m->CirclesManager()) {
        both(c->OnRotationStarted, this, &UIGameplayState::OnRotationStarted);
        both(c->OnSlotSelected, this, &UIGameplayState::OnRingSlotSelected);
        both(c->OnSlotActivated, this, &UIGameplayState::OnSlotActivated);
        both(c->OnSlotDeactivated, this, &UIGameplayState::OnSlotDeactivated);
    }
    if (TowerManager* t = m->TowerManager()) both(t->OnTowerRemoved, this, &UIGameplayState::OnTowerRemoved);
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    // This event belongs to the engine's event system and not to the match, so its state is
    // tracked apart from m_bSubscribed.
    if (bOn != m_bPointerSubscribed) {
        both(es.OnWorldPointerUp, this, &UIGameplayState::OnWorldPointerUp);
        m_bPointerSubscribed = bOn;
    }
}

// Called once from OnCreate. The local helper wraps a method without parameters as an input
// callback; conditions such as an active tutorial or a pause are tested inside the called methods.
void UIGameplayState::BindActions() {
    auto on = [this](InputActionEventType t, int a, void (UIGameplayState::*fn)()) {
        AddInputBinding([this, fn](const engine::InputActionEventData&) { (this->*fn)(); }, t, a);
    };
    on(InputActionEventType::ButtonJustPressed, Action::FastForward, &UIGameplayState::FastForwardToggle);
    on(InputActionEventType::ButtonJustPressed, Action::SkipWave, &UIGameplayState::SkipWaveDelay);
    on(InputActionEventType::ButtonJustPressed, Action::Pause, &UIGameplayState::PauseRequest);
    on(InputActionEventType::ButtonJustPressed, Action::TacticPause, &UIGameplayState::TacticToggle);
    on(InputActionEventType::ButtonJustPressed, Action::ShowNewEnemyInfo, &UIGameplayState::ShowEnemyInfo);
    on(InputActionEventType::ButtonJustPressed, Action::HitSpecialElement, &UIGameplayState::HitSpecialElement);
    on(InputActionEventType::ButtonJustPressed, Action::ConfirmSelection, &UIGameplayState::ConfirmSelection);
    on(InputActionEventType::ButtonJustPressed, Action::Cancel, &UIGameplayState::CancelSelection);
    // Ignored while a tower menu is open, since the input then belongs to the menu's choices.
    AddInputBinding([this](const engine::InputActionEventData&) {
        if (CirclesManager* c = Match() ? Match()->CirclesManager() : nullptr; c && !IsTowerMenuOpen()) c->ActivateSlot();
    }, InputActionEventType::ButtonJustPressed, Action::ActivateSlot);
    // Ring steps: the outer ring is the outermost of the level (ring 1 on one-ring levels).
    AddInputBinding([this](const engine::InputActionEventData&) { StepRing(0, +1); }, InputActionEventType::ButtonJustPressed,
                    Action::RotateExternalCircleByStep);
    // One action covers both directions: its positive press gives +1 and its negative press -1,
    // which StepRing turns into clockwise and counter-clockwise.
    AddInputBinding([this](const engine::InputActionEventData&) { StepRing(0, -1); },
                    InputActionEventType::NegativeButtonJustPressed, Action::RotateExternalCircleByStep);
    AddInputBinding([this](const engine::InputActionEventData&) { StepRing(1, +1); }, InputActionEventType::ButtonJustPressed,
                    Action::RotateInternalCircleByStep);
    AddInputBinding([this](const engine::InputActionEventData&) { StepRing(1, -1); },
                    InputActionEventType::NegativeButtonJustPressed, Action::RotateInternalCircleByStep);
    // The slot highlight (and, with a menu open, the menu's choices).
    AddInputBinding([this](const engine::InputActionEventData&) { MoveSlotHighlight({1, 0}); },
                    InputActionEventType::ButtonJustPressed, Action::ChangeSelectionX);
    AddInputBinding([this](const engine::InputActionEventData&) { MoveSlotHighlight({-1, 0}); },
                    InputActionEventType::NegativeButtonJustPressed, Action::ChangeSelectionX);
    AddInputBinding([this](const engine::InputActionEventData&) { MoveSlotHighlight({0, 1}); },
                    InputActionEventType::ButtonJustPressed, Action::ChangeSelectionY);
    AddInputBinding([this](const engine::InputActionEventData&) { MoveSlotHighlight({0, -1}); },
                    InputActionEventType::NegativeButtonJustPressed, Action::ChangeSelectionY);
}

// True while a tutorial is active; without a tutorial manager nothing is held back.
bool UIGameplayState::Gated() const {
    const TutorialManager* t = m_kTutorialManager.Get();
    return t && t->IsTutorialActive();
}

bool UIGameplayState::IsTowerMenuOpen() const {
    const UITowerCreationMenu* c = m_kTowerCreationMenu.Get();
    const UITowerManagementMenu* m = m_kTowerManagementMenu.Get();
    return (c && c->IsShown()) || (m && m->IsShown());
}

void UIGameplayState::ShowInternal() {
    BaseUIGameState::ShowInternal();
    if (GameplayManager* m = Match()) {
        // The first wave's wait began while the start screen left, before this screen
        // listened: its gauge shows from here.
        SpawnManager* sp = m->SpawnManager();
        // Calls the handler by hand only if the match runs, no gauge is set, the wait still lies
        // ahead and no wave has written its label. TimeToWait is a moment on the match clock, not
        // a length: with 12 against a timer of 4, the gauge gets 8 seconds.
        if (m->IsMatchRunning() && sp && m_fGaugeDuration <= 0 && sp->TimeToWait() > m->GameTimer() && m_tWaves &&
            m_tWaves->GetText().empty())
            OnWavePreparationStarted(sp->CurrentWaveID());
    }
    // Also clears a slot selection, range disc or veil left from an earlier showing.
    HideTowerMenu();
    RefreshCoins();
}

// Switches to the default controller map, then catches up with a match end or a pause that came
// before the screen was fully in.
void UIGameplayState::ShowCompleted() {
    calyx::ControllerManager::SwitchToControllerMap(calyx::InputConsts::Category::Default);
    BaseUIGameState::ShowCompleted();
    // A match won or lost while the start screen left (a level without waves) ends here.
    if (GameplayManager* m = Match(); m && m->MatchEnd() != GameplayManager::eMatchEnd::None) {
        // Returns right after this, so the pause check below cannot ask for a second screen change
        // on top of the result screen.
        OnMatchEnd(m->MatchEnd() == GameplayManager::eMatchEnd::Success);
        return;
    }
    // A pause asked while this screen was still coming in (the window lost focus as the
    // match started) found nobody listening: open its menu now.
    if (GameplayManager* m = Match(); m && m->CurrentPause() == eGameplayPauses::Pause)
        if (UIGameManager* g = GameManager()) g->ChangeStateAsync(eUIGameStates::Pause);
}

// Called every frame, but moves things only when the canvas width crosses the limit;
// m_bNarrowLayout remembers the layout in place. A missing canvas counts as wide.
void UIGameplayState::LayOutTopBar() {
    const engine::Canvas* canvas = m_kCanvas.Of(*GetGameObject());
    const bool bNarrow = canvas && canvas->CanvasSize().x < mk_fNarrowCanvasWidth;
    if (bNarrow == m_bNarrowLayout) return;
    m_bNarrowLayout = bNarrow;
    // A narrow screen (portrait) has no room for the wave and its gauge between the coins and
    // the buttons: they go to a row under the strip, on the right.
    auto place = [](engine::Component* c, engine::Vector2 vAnchor, engine::Vector2 vPos) {
        // Both anchors get the same point, so the position is a plain offset from it: {1, 1} is
        // the top right corner, {0.5, 1} the middle of the top edge.
        if (auto* rt = c ? c->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr) {
            rt->SetAnchors(vAnchor, vAnchor);
            rt->SetAnchoredPosition(vPos);
        }
    };
    // Negative y goes down from the top edge. If kTop were 100, the wide layout would sit at -50,
    // in the middle of the strip, and the narrow one at -175, which is 75 below it.
    const float y = bNarrow ? -HudInsets::kTop - 75 : -HudInsets::kTop / 2;
    place(m_tWaves.Get(), bNarrow ? engine::Vector2{1, 1} : engine::Vector2{0.5f, 1}, {bNarrow ? -440.0f : -120.0f, y});
    place(m_uiSkipWaveButton.Get(), bNarrow ? engine::Vector2{1, 1} : engine::Vector2{0.5f, 1}, {bNarrow ? -220.0f : 90.0f, y});
}

// Per-frame upkeep. The sticks turn rings only while the screen is shown and no tutorial is
// active; the layout, coins, gauge, range preview and banner are handled regardless of that.
void UIGameplayState::OnFrame() {
    // Looked up once for the frame: nothing below changes the controller.
    GameplayManager* m = Match();
    LayOutTopBar();
    if (IsShown() && !Gated()) RotateRingsByStick(m);
    // Values change rarely; the texts only when they do.
    RefreshCoins(m);
    if (m_imgWaveDelay && m_fGaugeDuration > 0 && m) {
        // Clamped at zero because the timer can pass the end before OnWaveStarted resets the
        // gauge. With an end of 20, a timer of 14 and a duration of 8, 6 seconds are left and the
        // fill is 0.75.
        const float left = std::max(m_fGaugeEnd - m->GameTimer(), 0.0f);
        m_imgWaveDelay->SetFillAmount(left / m_fGaugeDuration);
        if (m_tSkipBonus && m->MatchStoreManager()) {
            // Rounded down to whole coins: 6.5 seconds left at 0.5 per second give 3.25, shown as
            // +3. The text is rebuilt only when that whole number changes.
            const int bonus = static_cast<int>(std::floor(left * m->LevelData().MoneyPerSkipSecond()));
            if (bonus != m_iShownSkipBonus) {
                m_iShownSkipBonus = bonus;
                m_tSkipBonus->SetText(fmt::format("+{}", bonus));
            }
        }
    }
    // The range of the highlighted tower choice.
    if (UITowerCreationMenu* c = m_kTowerCreationMenu.Get(); c && c->IsShown() && m_kSelectedSlot) {
        // Three sources in rising priority: the choice highlighted before, the one selected in the
        // event system, and the one under the pointer. When the last two name no choice, the
        // earlier highlight stays.
        eTowerType e = c->Highlighted();
        if (engine::GameObject* sel = engine::EventSystem::Of(GetEngine()).CurrentSelectedGameObject())
            for (const auto& ch : c->m_akChoices)
                if (ch.kElement && ch.kElement->GetGameObject() == sel) e = ch.eTower;
        for (const auto& ch : c->m_akChoices)
            if (ch.kButton && ch.kButton->IsPointerInside()) e = ch.eTower;
        if (e != eTowerType::INVALID && m && m->MatchStoreManager()) {
            c->SetHighlighted(e);
            // The tower is not built yet, so the preview uses the range of its first level.
            // front() needs a tower type with at least one level.
            ShowAttackDistance(m_kSelectedSlot->GetTransform()->Position(),
                               TowerDataManager::GetTower(e).Levels().front().ShootDistance());
        }
    }
    if (m_tBanner && m_fBannerTime > 0) {
        // Counted in unscaled time, so a changed time scale neither stretches nor shortens the
        // banner.
        m_fBannerTime -= GetEngine().Time().UnscaledDeltaTime();
        if (m_fBannerTime <= 0) m_tBanner->SetText("");
    }
}

// Shows 0 without a match or store. The shown value is stored only when there is a label to write,
// so a label that turns up later still gets its number.
void UIGameplayState::RefreshCoins(GameplayManager* m) {
    const int coins = m && m->MatchStoreManager() ? m->MatchStoreManager()->Coins() : 0;
    if (coins == m_iShownCoins || !m_tCoins) return;
    m_iShownCoins = coins;
    m_tCoins->SetText(std::to_string(coins));
}

// ---- match events

void UIGameplayState::OnMatchStart() {
    // OnWavePreparationStarted brings the button back once there is a wait to skip.
    if (m_uiSkipWaveButton) m_uiSkipWaveButton->GetGameObject()->SetActive(false);
    RefreshCoins();
}

// Also called directly by ShowCompleted for a match that ended early. The menu closes first, so
// the range disc and the veiled lives do not stay behind the result screen.
void UIGameplayState::OnMatchEnd(bool bSuccess) {
    HideTowerMenu();
    if (UIGameManager* g = GameManager()) g->ChangeStateAsync(bSuccess ? eUIGameStates::Success : eUIGameStates::GameOver);
}

// A full pause opens the pause screen. A tactic pause stays on this screen, tints its icon and
// takes the pause button away; a rotation pause changes nothing here.
void UIGameplayState::OnPause(eGameplayPauses e) {
    if (e == eGameplayPauses::Pause) {
        HideTowerMenu();
        if (UIGameManager* g = GameManager()) g->ChangeStateAsync(eUIGameStates::Pause);
    } else if (e == eGameplayPauses::Tactic) {
        if (m_imgTactic) m_imgTactic->SetColor({1.0f, 0.8f, 0.35f, 1});
        if (m_uiPauseButton) m_uiPauseButton->GetGameObject()->SetActive(false);
    }
}

// Undoes only the tactic changes, since a full pause left no tint or hidden button behind.
void UIGameplayState::OnResume(eGameplayPauses e) {
    if (e == eGameplayPauses::Tactic) {
        if (m_imgTactic) m_imgTactic->SetColor(engine::Color::White());
        if (m_uiPauseButton) m_uiPauseButton->GetGameObject()->SetActive(true);
    }
}

void UIGameplayState::OnStartFastForward() {
    if (m_imgFastForward) m_imgFastForward->SetColor({1.0f, 0.8f, 0.35f, 1});
}

void UIGameplayState::OnFinishFastForward() {
    if (m_imgFastForward) m_imgFastForward->SetColor(engine::Color::White());
}

// Reads the deadline from the spawn manager rather than from the event, which lets ShowInternal
// call it for a wait that began earlier.
void UIGameplayState::OnWavePreparationStarted(int) {
    GameplayManager* m = Match();
    SpawnManager* s = m ? m->SpawnManager() : nullptr;
    if (!s || !m_uiSkipWaveButton) return;
    m_fGaugeEnd = s->TimeToWait();
    m_fGaugeDuration = std::max(m_fGaugeEnd - m->GameTimer(), 0.0f);
    // No bonus of zero or more equals -1, so OnFrame rewrites the label even when the new bonus
    // matches the last one shown.
    m_iShownSkipBonus = -1;
    // A wait of zero keeps the button hidden, and OnFrame then leaves the gauge alone too.
    m_uiSkipWaveButton->GetGameObject()->SetActive(m_fGaugeDuration > 0);
    if (m_imgWaveDelay) m_imgWaveDelay->SetFillAmount(1);
}

void UIGameplayState::OnWaveStarted(int iWave) {
    GameplayManager* m = Match();
    SpawnManager* s = m ? m->SpawnManager() : nullptr;
    // Waves count from zero, so wave 0 of 10 is shown as 1 and 10. Once this text is set,
    // ShowInternal no longer treats the first wait as pending.
    if (m_tWaves && s) m_tWaves->SetText(uikit::Fill(uikit::Text("UI_WAVE_OF"), {std::to_string(iWave + 1), std::to_string(s->TotalWaves())}));
    // Zero switches off the gauge and bonus update in OnFrame until the next preparation.
    m_fGaugeDuration = 0;
    if (m_imgWaveDelay) m_imgWaveDelay->SetFillAmount(0);
    if (m_uiSkipWaveButton) m_uiSkipWaveButton->GetGameObject()->SetActive(false);
}

void UIGameplayState::OnFinalWave() {
    if (m_tBanner) {
        m_tBanner->SetText(uikit::Text("UI_FINAL_WAVE"));
        // OnFrame counts this down and empties the text when it runs out.
        m_fBannerTime = 3.0f;
    }
}

// Only the latest unlock is kept: a second enemy unlocked before the player opens the first
// replaces it, both on the button and in the popup.
void UIGameplayState::OnEnemyUnlock(eEnemyType eEnemy) {
    m_eEnemyDetails = eEnemy;
    if (!m_kNewEnemyButton) return;
    m_kNewEnemyButton->GetGameObject()->SetActive(true);
    if (m_imgNewEnemy) {
        // Formatted in the buffer's own room: a new enemy mid-match does not allocate.
        fmt::memory_buffer sName;
        fmt::format_to(std::back_inserter(sName), "enemies/{}/portrait", ToString(eEnemy));
        // The view is built from pointer and length because the buffer has no terminating zero.
        m_imgNewEnemy->SetSprite(ArtManifest::Of(GetEngine()).Sprite(std::string_view(sName.data(), sName.size())));
    }
}

void UIGameplayState::OnCoinsChange(int iChange) {
    RefreshCoins();
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    if (UITowerCreationMenu* c = m_kTowerCreationMenu.Get(); c && c->IsShown()) {
        // Compared before and after Refresh, because a new balance can change which choice may
        // take the focus.
        calyx::UIBaseSelectable* before = c->SelectableObject();
        c->Refresh();
        calyx::UIBaseSelectable* now = c->SelectableObject();
        // Spending that leaves nothing to focus clears the selection. A gain that brings the first
        // focusable choice selects it, but only for a controller player; in other cases the focus
        // stays where it is.
        if (iChange < 0 && !now)
            es.SetSelectedGameObject(nullptr);
        else if (iChange > 0 && !before && now && calyx::ControllerManager::HasController())
            UpdateSelection(now);
    } else if (UITowerManagementMenu* mm = m_kTowerManagementMenu.Get(); mm && mm->IsShown()) {
        mm->Refresh();
    }
}

// The menu and the range disc are placed once at the slot's position, and a turning ring carries
// the slot away from them.
void UIGameplayState::OnRotationStarted(Circle*) { HideTowerMenu(); }

// A slot chosen through the rings manager takes the same path as a tap on the board.
void UIGameplayState::OnRingSlotSelected(Slot* kSlot) { SelectSlot(kSlot); }

void UIGameplayState::OnSlotActivated(Slot* kSlot) {
    // The cast yields null for an empty slot or an occupant that is no BaseTower, and then no
    // range is drawn.
    if (kSlot)
        if (auto* tower = dynamic_cast<BaseTower*>(kSlot->Tower()))
            ShowAttackDistance(kSlot->GetTransform()->Position(), tower->ShootDistance());
    OnSlotActivation.Raise(kSlot);
}

// With a menu open the disc belongs to the menu's slot, so losing the highlight must not hide it.
void UIGameplayState::OnSlotDeactivated(Slot*) {
    if (!IsTowerMenuOpen()) HideAttackDistance();
}

// The open menu may still act on the removed tower, so it closes; towers lost on other slots leave
// it open.
void UIGameplayState::OnTowerRemoved(BaseTower*, Slot* kSlot) {
    if (kSlot && kSlot == m_kSelectedSlot.Get()) HideTowerMenu();
}

// ---- taps on the board

Slot* UIGameplayState::SlotAtScreenPoint(engine::Vector2 vScreen) const {
    // Finds the active slot nearest to the point within the pick radius, or null when there is
    // none, no camera or no rings manager.
    GameplayManager* m = Match();
    CirclesManager* c = m ? m->CirclesManager() : nullptr;
    engine::Camera* cam = m_kMainCamera.Get();
    if (!c || !cam) return nullptr;
    const engine::Vector3 w = cam->ScreenToWorldPoint({vScreen.x, vScreen.y, 10});
    Slot* best = nullptr;
    // Kept squared to compare without a square root. With a radius of 0.6 the limit is 0.36; a
    // slot off by 0.3 and 0.4 gives 0.25 and is hit. The test is strict, so a slot exactly on the
    // radius is missed and the first of two equally near slots wins.
    float bestD = m_fSlotPickRadius * m_fSlotPickRadius;
    for (const auto& r : c->AllSlots()) {
        Slot* s = r.Get();
        if (!s || !s->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::Vector3 p = s->GetTransform()->Position();
        // Depth is left out, so a slot's z does not affect the pick.
        const float d = (p.x - w.x) * (p.x - w.x) + (p.y - w.y) * (p.y - w.y);
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    return best;
}

void UIGameplayState::OnWorldPointerUp(const engine::PointerEventData& data) {
    if (!IsShown() || IsInTransition()) return;
    GameplayManager* m = Match();
    // A tactic pause is not in this list: the player can still open slots during it.
    if (!m || m->CurrentPause() == eGameplayPauses::Rotation || m->CurrentPause() == eGameplayPauses::Pause) return;
    // A drag that turned a ring is no tap.
    if (CirclesManager* c = m->CirclesManager(); c && c->HasCircleRotationChanged()) return;
    // With a menu open a tap on the board only closes it; choosing another slot takes a second
    // tap.
    if (IsTowerMenuOpen()) {
        HideTowerMenu();
        return;
    }
    if (Slot* s = SlotAtScreenPoint(data.position)) SelectSlot(s);
}

// Goes from world to screen to canvas units. Without a camera the result is {0, 0}, the middle of
// the canvas.
engine::Vector2 UIGameplayState::WorldToCanvas(engine::Vector3 vWorld) const {
    engine::Camera* cam = m_kMainCamera.Get();
    if (!cam) return {};
    const engine::Vector3 sp = cam->WorldToScreenPoint(vWorld);
    return ScreenToCanvas({sp.x, sp.y});
}

// Divides by the scale to get canvas units, then moves the origin to the centre. On a 1920 by 1080
// canvas at scale 2, screen point (2880, 540) becomes (1440, 270) and then (480, -270).
engine::Vector2 UIGameplayState::ScreenToCanvas(engine::Vector2 vScreen) const {
    engine::Canvas* canvas = m_kCanvas.Of(*GetGameObject());
    if (!canvas) return {};
    const engine::Vector2 size = canvas->CanvasSize();
    const float scale = canvas->ScaleFactor();
    return {vScreen.x / scale - size.x / 2, vScreen.y / scale - size.y / 2};
}

// The common path for taps, slots chosen through the rings and the menu that follows a build. An
// inactive slot or a match that is not running is ignored, and whatever menu is open stays.
void UIGameplayState::SelectSlot(Slot* kSlot) {
    if (!kSlot || !kSlot->GetGameObject()->ActiveInHierarchy()) return;
    GameplayManager* m = Match();
    if (!m || !m->IsMatchRunning()) return;
    // Must come before the assignment below, because HideTowerMenu clears m_kSelectedSlot.
    HideTowerMenu();
    m_kSelectedSlot = kSlot;
    const engine::Vector3 pos = kSlot->GetTransform()->Position();
    // The canvas origin is its centre, so a positive y means the upper half, where the menu has to
    // open downwards.
    const engine::Vector2 at = WorldToCanvas(pos);
    // The menu opens towards the middle of the screen, so it never leaves it.
    const bool bBelow = at.y > 0;
    calyx::UIBaseSelectable* focus = nullptr;
    // A slot with a tower gets the management menu, any other the creation menu. For the latter no
    // range is drawn here; OnFrame does that once a choice is highlighted.
    if (auto* tower = dynamic_cast<BaseTower*>(kSlot->Tower())) {
        if (UITowerManagementMenu* mm = m_kTowerManagementMenu.Get()) {
            mm->Open(tower, at, bBelow);
            focus = mm->SelectableObject();
        }
        ShowAttackDistance(pos, tower->ShootDistance());
    } else if (UITowerCreationMenu* c = m_kTowerCreationMenu.Get()) {
        c->Open(at, bBelow);
        focus = c->SelectableObject();
    }
    if (auto clip = GameContent::Sound(GetEngine(), "Rings/SlotOpen")) calyx::AudioManager::PlaySFX(clip, 0.6f);
    // Bodrin's counter would peek out from under the menu.
    VeilLives(true);
    if (focus && calyx::ControllerManager::HasController()) UpdateSelection(focus);
    // Raised last, so listeners find the selected slot set and the menu opened.
    OnSlotSelection.Raise(kSlot);
}

// Catches a menu that is still coming in as well as one that is up. The clearing below runs even
// with no menu open, so callers need not check first and may call it twice.
void UIGameplayState::HideTowerMenu() {
    if (UITowerCreationMenu* c = m_kTowerCreationMenu.Get(); c && (c->IsShown() || c->IsShowing())) c->Hide();
    if (UITowerManagementMenu* mm = m_kTowerManagementMenu.Get(); mm && (mm->IsShown() || mm->IsShowing())) mm->Hide();
    m_kSelectedSlot = nullptr;
    HideAttackDistance();
    VeilLives(false);
}

// Does nothing if the match, the base or its counter is missing.
void UIGameplayState::VeilLives(bool bVeiled) {
    GameplayManager* m = Match();
    PlayerBase* base = m ? m->PlayerBase() : nullptr;
    if (LifeOverBelly* lives = base ? base->LivesCounter() : nullptr) lives->SetVeiled(bVeiled);
}

void UIGameplayState::BuildTower(eTowerType eTower) {
    GameplayManager* m = Match();
    // Held in a local because both HideTowerMenu and SelectSlot clear the member before the slot
    // is needed again.
    Slot* slot = m_kSelectedSlot.Get();
    if (!m || !slot) return;
    MatchStoreManager* store = m->MatchStoreManager();
    TowerManager* towers = m->TowerManager();
    // The purchase is the last test, so nothing is bought for a slot that cannot take the tower.
    if (store && towers && towers->CanPlaceTower(eTower, slot) && store->BuyTower(eTower)) {
        towers->PlaceTower(eTower, slot);
        if (auto clip = GameContent::Sound(GetEngine(), "Towers/Build")) calyx::AudioManager::PlaySFX(clip);
    }
    // Reached after a refused purchase too: without a controller the menu closes either way.
    if (!calyx::ControllerManager::HasController()) {
        HideTowerMenu();
        return;
    }
    // With a controller the new tower's menu follows at once.
    SelectSlot(slot);
}

void UIGameplayState::UpgradeTower() {
    GameplayManager* m = Match();
    UITowerManagementMenu* mm = m_kTowerManagementMenu.Get();
    // The tower comes from the management menu, not from the selected slot.
    BaseTower* tower = mm ? mm->m_kBaseTower.Get() : nullptr;
    if (!m || !tower) return;
    MatchStoreManager* store = m->MatchStoreManager();
    // The tower manager is checked before the purchase, so an upgrade is not paid for when nobody
    // can carry it out.
    if (store && m->TowerManager() && store->BuyTowerUpgrade(tower)) {
        m->TowerManager()->UpgradeTower(tower);
        if (auto clip = GameContent::Sound(GetEngine(), "Towers/Upgrade")) calyx::AudioManager::PlaySFX(clip);
    }
    if (!calyx::ControllerManager::HasController()) {
        HideTowerMenu();
        return;
    }
    calyx::UIBaseSelectable* before = mm->SelectableObject();
    mm->Refresh();
    // The upgrade can change the range, so the disc is drawn again from the tower's current value.
    if (Slot* s = m_kSelectedSlot.Get()) ShowAttackDistance(s->GetTransform()->Position(), tower->ShootDistance());
    if (mm->SelectableObject() != before && mm->SelectableObject()) UpdateSelection(mm->SelectableObject());
}

void UIGameplayState::RemoveTower() {
    GameplayManager* m = Match();
    UITowerManagementMenu* mm = m_kTowerManagementMenu.Get();
    BaseTower* tower = mm ? mm->m_kBaseTower.Get() : nullptr;
    if (!m || !tower) return;
    MatchStoreManager* store = m->MatchStoreManager();
    if (store && m->TowerManager() && store->RemoveTower(tower)) {
        m->TowerManager()->RemoveTower(tower);
        if (auto clip = GameContent::Sound(GetEngine(), "Towers/Destroy")) calyx::AudioManager::PlaySFX(clip);
    }
    // Closes the menu even when the store refused. After a removal OnTowerRemoved may have closed
    // it already, which does no harm.
    HideTowerMenu();
}

// One disc serves highlights, open menus and previews, so the latest call wins. The scale is the
// diameter: a range of 2.5 gives 5, a disc that reaches 2.5 units from its centre.
void UIGameplayState::ShowAttackDistance(engine::Vector3 vCenter, float fRange) {
    engine::SpriteRenderer* disc = m_kTowerArea.Get();
    if (!disc) return;
    engine::Transform* t = disc->GetTransform();
    // The small z offset keeps the disc off the slot's own depth.
    t->SetPosition({vCenter.x, vCenter.y, vCenter.z + 0.05f});
    // The disc's art is one world unit across at scale 1.
    t->SetLocalScale({fRange * 2, fRange * 2, 1});
    disc->GetGameObject()->SetActive(true);
}

void UIGameplayState::HideAttackDistance() {
    if (engine::SpriteRenderer* disc = m_kTowerArea.Get()) disc->GetGameObject()->SetActive(false);
}

// ---- commands

void UIGameplayState::SkipWaveDelay() {
    GameplayManager* m = Match();
    if (Gated() || !m || m->IsPaused()) return;
    // The HUD is left alone here; the button and gauge change when OnWaveStarted arrives.
    if (SpawnManager* s = m->SpawnManager()) s->SkipWait();
}

void UIGameplayState::FastForwardToggle() {
    GameplayManager* m = Match();
    if (Gated() || !m) return;
    const eGameplayPauses p = m->CurrentPause();
    // The speed can also be switched during a tactic pause, but not during a full or a rotation
    // pause.
    if (p == eGameplayPauses::NONE || p == eGameplayPauses::Tactic) m->ToggleFastForward();
}

// Only asks the match to change; the tint and the pause button follow in OnPause and OnResume.
void UIGameplayState::TacticToggle() {
    GameplayManager* m = Match();
    if (Gated() || !m) return;
    if (m->CurrentPause() == eGameplayPauses::Tactic)
        m->Resume(eGameplayPauses::Tactic);
    else
        m->Pause(eGameplayPauses::Tactic);
}

// Opens no menu itself: OnPause does that when the match reports the pause, so a pause asked for
// elsewhere opens it too. It is refused during the enemy popup, which holds its own pause with
// that handler detached.
void UIGameplayState::PauseRequest() {
    GameplayManager* m = Match();
    if (Gated() || !m || m_bInEnemyInfo) return;
    m->Pause(eGameplayPauses::Pause);
}

void UIGameplayState::ShowEnemyInfo() {
    // The button is active only while an unlocked enemy waits to be viewed, so the key obeys the
    // same rule as the button.
    if (Gated() || m_bInEnemyInfo || !m_kNewEnemyButton || !m_kNewEnemyButton->GetGameObject()->ActiveSelf()) return;
    StartRoutine(EnemyInfoRoutine());
}

void UIGameplayState::HitSpecialElement() {}

// Pauses the match, shows the enemy popup, waits for its answer and then puts the pause and its
// handlers back as they were.
engine::Routine UIGameplayState::EnemyInfoRoutine() {
    GameplayManager* m = Match();
    UIGameManager* g = GameManager();
    PopupManager* popups = g ? g->m_kPopupManager.Get() : nullptr;
    if (!m || !popups) co_return;
    // Set only after the checks above, so an early exit does not leave the screen marked as busy.
    m_bInEnemyInfo = true;
    // This pause must not open the pause menu.
    if (m_bPauseSubscribed) {
        m->OnPause.Unsubscribe(this, &UIGameplayState::OnPause);
        m->OnResume.Unsubscribe(this, &UIGameplayState::OnResume);
        m_bPauseSubscribed = false;
    }
    m_kNewEnemyButton->GetGameObject()->SetActive(false);
    // Remembered across the wait: a match already in a tactic pause gets no second pause, and is
    // still in the tactic one afterwards.
    const bool bTactic = m->CurrentPause() == eGameplayPauses::Tactic;
    if (!bTactic) m->Pause(eGameplayPauses::Pause);
    // Reset before the popup is shown, so an answer given during that call is not overwritten.
    m_bEnemyInfoAnswered = false;
    // The popup may answer after this screen is gone, so the callback tests this reference before
    // touching the flag.
    engine::Ref<UIGameplayState> self(this);
    // Any answer (OK, or the popup replaced) ends the wait: the match never stays paused.
    if (!popups->ShowPopup_NewEnemy(m_eEnemyDetails, [self] {
            if (self) self->m_bEnemyInfoAnswered = true;
        }))
        m_bEnemyInfoAnswered = true;
    auto waiting = [self] { return self && !self->m_bEnemyInfoAnswered; };
    co_await engine::While(waiting);
    m_eEnemyDetails = eEnemyType::INVALID;
    // Looked up again because the match may have changed or ended during the wait.
    m = Match();
    if (m && !bTactic) m->Resume(eGameplayPauses::Pause);
    // Comes after Resume, so the handler does not see the end of this routine's own pause. If the
    // screen was disabled meanwhile the handlers stay off, and if it was enabled again Subscribe
    // has already attached them.
    if (m && m_bSubscribed && !m_bPauseSubscribed) {
        m->OnPause.Subscribe(this, &UIGameplayState::OnPause);
        m->OnResume.Subscribe(this, &UIGameplayState::OnResume);
        m_bPauseSubscribed = true;
    }
    m_bInEnemyInfo = false;
}

void UIGameplayState::StepRing(int iFromOutside, int iDirection) {
    GameplayManager* m = Match();
    CirclesManager* c = m ? m->CirclesManager() : nullptr;
    if (!c || c->CircleCount() == 0) return;
    // Rings count from 1 at the inside. With three rings, 0 from outside is ring 3 and 1 is ring
    // 2; with a single ring, 1 - 1 = 0 is raised to 1.
    const int ring = std::max(c->CircleCount() - iFromOutside, 1);
    HideTowerMenu();
    c->RotateCircleOneStep(ring, iDirection > 0 ? eRotationDirection::Clockwise : eRotationDirection::CounterClockwise);
}

// With a menu open the direction moves between its choices, otherwise between slots.
// ConfirmSelection passes {0, 0} to get just the first choice selected, without a move.
void UIGameplayState::MoveSlotHighlight(engine::Vector2 v) {
    GameplayManager* m = Match();
    CirclesManager* c = m ? m->CirclesManager() : nullptr;
    if (IsTowerMenuOpen()) {
        // Only sideways input moves inside a menu; an up or down press still reaches the check
        // below for a missing selection.
        if (v.x != 0) engine::EventSystem::Of(GetEngine()).Move(v.x > 0 ? engine::MoveDirection::Right : engine::MoveDirection::Left);
        // A keyboard or pad player without a selection gets the menu's first choice.
        if (!engine::EventSystem::Of(GetEngine()).CurrentSelectedGameObject()) {
            calyx::UIBaseSelectable* s = nullptr;
            if (m_kTowerCreationMenu && m_kTowerCreationMenu->IsShown()) s = m_kTowerCreationMenu->SelectableObject();
            if (m_kTowerManagementMenu && m_kTowerManagementMenu->IsShown()) s = m_kTowerManagementMenu->SelectableObject();
            if (s && s->Button()) s->Button()->Select();
        }
        return;
    }
    if (!c) return;
    // The first press without a highlight only brings one up; moving starts with the next press.
    if (!c->SelectedSlot()) {
        c->ActivateSlot();
        return;
    }
    Slot* before = c->SelectedSlot();
    c->ChangeSlot(v, m_fChangeSlotDirectionToleranceAngle);
    // Four keys would leave slots between the axes out of reach: with none inside the
    // tolerance, the nearest slot within a wider cone takes the highlight.
    if (c->SelectedSlot() == before) c->ChangeSlot(v, mk_fWideSlotDirectionAngle);
}

// Called from OnFrame. m_abStickTurning remembers per stick whether it is turning a ring, so that
// the turn can be ended on the frame the stick is released.
void UIGameplayState::RotateRingsByStick(GameplayManager* m) {
    CirclesManager* c = m ? m->CirclesManager() : nullptr;
    if (!c || c->CircleCount() == 0 || !m->IsMatchRunning() || !calyx::ControllerManager::IsInitializated()) return;
    // With no action held or moved every query below answers false: skip them.
    const bool bAny = calyx::ControllerManager::AnyActionActive();
    // Nothing to turn and no stick turn to end: the loop below would do nothing.
    if (!bAny && !m_abStickTurning[0] && !m_abStickTurning[1]) return;
    // Holding the slot action suspends turning by stick.
    const bool bSlotHeld = bAny && calyx::ControllerManager::GetButton(Action::ActivateSlot);
    struct Stick {
        int iX, iY, iStep, iFromOutside;
    };
    // A stick's place in this table is also its index in m_abStickTurning. The last number counts
    // rings from the outside, as in StepRing.
    constexpr Stick kSticks[] = {{Action::RotateInternalCircleX, Action::RotateInternalCircleY, Action::RotateInternalCircleByStep, 1},
                                 {Action::RotateExternalCircleX, Action::RotateExternalCircleY, Action::RotateExternalCircleByStep, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Stick& k = kSticks[i];
        // On a one-ring board both sticks turn that ring; the outer one wins.
        const int ring = std::max(c->CircleCount() - k.iFromOutside, 1);
        const bool bStepHeld =
            bAny && (calyx::ControllerManager::GetButton(k.iStep) || calyx::ControllerManager::GetNegativeButton(k.iStep));
        // A stick that fails one of these conditions in mid-turn drops to the branch below, so
        // pressing a step key or the slot action also stops the ring, once.
        const bool bActive = bAny && !bSlotHeld && !bStepHeld && calyx::ControllerManager::IsAxisInActiveZone(k.iX, k.iY);
        if (bActive) {
            c->RotateCircle(ring, calyx::ControllerManager::GetAxis2D(k.iX, k.iY));
            m_abStickTurning[i] = true;
        } else if (m_abStickTurning[i]) {
            // Only a turn the stick started is stopped here; a finger's drag is left alone.
            m_abStickTurning[i] = false;
            c->StopCircle(ring);
        }
    }
}

// Without a menu it picks the highlighted slot; with one it clicks the selected choice.
void UIGameplayState::ConfirmSelection() {
    GameplayManager* m = Match();
    CirclesManager* c = m ? m->CirclesManager() : nullptr;
    if (!IsTowerMenuOpen()) {
        if (c && c->SelectedSlot()) c->SelectSlot();
        return;
    }
    engine::EventSystem& es = engine::EventSystem::Of(GetEngine());
    engine::GameObject* sel = es.CurrentSelectedGameObject();
    // With nothing selected yet, this press only selects the menu's first choice. It takes another
    // press to click it, so nothing is bought unseen.
    if (!sel) {
        MoveSlotHighlight({0, 0});
        return;
    }
    es.SendPointerClick(sel);
}

// Steps back one layer per press: first the open menu, then the slot highlight.
void UIGameplayState::CancelSelection() {
    GameplayManager* m = Match();
    if (IsTowerMenuOpen()) {
        HideTowerMenu();
        // The selection may still point at a choice of the menu that was just closed.
        engine::EventSystem::Of(GetEngine()).SetSelectedGameObject(nullptr);
        return;
    }
    if (CirclesManager* c = m ? m->CirclesManager() : nullptr) c->DeactivateSlot();
}

}  // namespace duskmere
