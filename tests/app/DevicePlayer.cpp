/*
 * Plays a match by reading the state of the screens and pushing input events, without calling the
 * game's actions directly. Step runs once a frame: it first releases what the last gesture held
 * down, then, at most once in eight frames, answers an open popup, else presses play on the start
 * screen, else takes one step in the match. The choices are made afresh from the screen each time,
 * so a purchase spreads over several steps: reach the slot, open its menu, confirm the tower. The
 * gesture methods record what they hold, and ReleaseHeld must run before the next gesture.
 */
#include "tests/app/DevicePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/bots/GreedyBot.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/TowerDataManager.h"
#include "game/ui/match/MatchScreens.h"
#include "game/ui/match/Tutorials.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupManager.h"

namespace duskmere::test {

namespace {

using engine::GamepadButton;
using engine::Key;

// Frames between two gestures: the screens' transitions and menus have time to answer.
constexpr int kFramesPerAction = 8;

// A null component, or one without a RectTransform, gives the point (0, 0).
engine::Vector2 ScreenCentre(const engine::Component* c) {
    const auto* rt = c ? c->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect().Center() : engine::Vector2{};
}

engine::GameObject* Selected(BotContext& c) { return engine::EventSystem::Of(c.kEngine).CurrentSelectedGameObject(); }

}  // namespace

// ---------------------------------------------------------------- gestures

void DevicePlayer::Click(BotContext& c, engine::Vector2 vScreen) {
    // The move goes first so that the button goes down at the new position. The release is left to
    // the next Step, which gives the game a frame with the button held.
    c.kInput.Push(engine::MouseMoveEvent{vScreen});
    c.kInput.Push(engine::MouseButtonEvent{engine::MouseButton::Left, true});
    m_bMouseHeld = true;
}

void DevicePlayer::Press(BotContext& c, Key eKey) {
    c.kInput.Push(engine::KeyEvent{eKey, true});
    m_aeHeldKeys.push_back(eKey);
}

// Controller 0 is the one that Step connects.
void DevicePlayer::Press(BotContext& c, GamepadButton eButton) {
    c.kInput.Push(engine::GamepadButtonEvent{0, eButton, true});
    m_aeHeldButtons.push_back(eButton);
}

void DevicePlayer::ReleaseHeld(BotContext& c) {
    if (m_bMouseHeld) c.kInput.Push(engine::MouseButtonEvent{engine::MouseButton::Left, false});
    m_bMouseHeld = false;
    for (Key k : m_aeHeldKeys) c.kInput.Push(engine::KeyEvent{k, false});
    m_aeHeldKeys.clear();
    for (GamepadButton b : m_aeHeldButtons) c.kInput.Push(engine::GamepadButtonEvent{0, b, false});
    m_aeHeldButtons.clear();
}

// For the mouse this does nothing, and the same holds for Back: callers click at a point instead.
void DevicePlayer::Confirm(BotContext& c) {
    if (m_eDevice == eDevice::Keyboard) Press(c, Key::Enter);
    if (m_eDevice == eDevice::Pad) Press(c, GamepadButton::A);
}

void DevicePlayer::Back(BotContext& c) {
    if (m_eDevice == eDevice::Keyboard) Press(c, Key::Backspace);
    if (m_eDevice == eDevice::Pad) Press(c, GamepadButton::B);
}

// ---------------------------------------------------------------- play

void DevicePlayer::Step(BotContext& c) {
    // This comes before every early return. Otherwise a press would stay down through the waiting
    // frames and could count as a long hold.
    ReleaseHeld(c);
    // A controller has to be connected before its buttons mean anything, so this takes a turn of
    // its own. Connected at frame 0, it presses its first button at frame 8 at the earliest.
    if (m_eDevice == eDevice::Pad && !m_bConnected) {
        c.kInput.Push(engine::GamepadConnectionEvent{0, true});
        m_bConnected = true;
        m_iNextAction = c.iFrame + kFramesPerAction;
        return;
    }
    if (c.iFrame < m_iNextAction) return;
    auto* ui = c.kEngine.Scenes().FindFirst<UIGameManager>();
    calyx::UIBaseState* state = ui ? ui->CurrentState() : nullptr;
    // Returning here leaves m_iNextAction alone, so the screen is looked at again on the very next
    // frame and play resumes as soon as it has settled.
    if (!state || state->IsInTransition() || !state->IsShown()) return;
    bool acted = AnswerPopup(c);
    if (!acted && ui->CurrentStateId() == eUIGameStates::Start) acted = PlayStartScreen(c);
    if (!acted && ui->CurrentStateId() == eUIGameStates::Gameplay) PlayMatch(c);
    // The wait starts again even if nothing was pressed.
    m_iNextAction = c.iFrame + kFramesPerAction;
}

// Returns true whenever a popup is open, pressed or not, so that nothing behind it gets input.
bool DevicePlayer::AnswerPopup(BotContext& c) {
    auto* ui = c.kEngine.Scenes().FindFirst<UIGameManager>();
    PopupManager* popups = ui ? ui->m_kPopupManager.Get() : nullptr;
    PopupBase* popup = popups ? popups->CurrentPopup() : nullptr;
    if (!popup) return false;
    if (!popup->CanClick()) return true;
    // Keys and pads confirm whatever the popup has selected, while the mouse has to find the
    // accepting button by its object name.
    if (m_eDevice != eDevice::Mouse) {
        Confirm(c);
        return true;
    }
    for (engine::Button* b : popup->GetGameObject()->GetComponentsInChildren<engine::Button>())
        if (b->GetGameObject()->Name() == "Yes" || b->GetGameObject()->Name() == "Ok") {
            Click(c, ScreenCentre(b));
            return true;
        }
    return true;
}

bool DevicePlayer::PlayStartScreen(BotContext& c) {
    auto* ui = c.kEngine.Scenes().FindFirst<UIGameManager>();
    auto* start = ui ? dynamic_cast<UIGameStartState*>(ui->State(eUIGameStates::Start)) : nullptr;
    calyx::UIBaseSelectable* play = start ? start->m_uiPlayButton.Get() : nullptr;
    // Once play has been pressed this returns false, so the button isn't pressed twice while the
    // start screen is still current.
    if (!play || start->PlayPressed()) return false;
    if (m_eDevice == eDevice::Mouse) {
        Click(c, ScreenCentre(play));
        return true;
    }
    // Keys and pads press the selected button; the play button sits below the picks.
    if (Selected(c) == play->GetGameObject()) {
        Confirm(c);
    } else if (m_eDevice == eDevice::Keyboard) {
        // One step down per turn; the selection is read again on the next turn, until it reaches
        // the play button.
        Press(c, Key::Down);
    } else {
        Press(c, GamepadButton::DPadDown);
    }
    return true;
}

// Picks the free, active slot from which the first tower on offer, at its first level, covers the
// most of the enemy route. Returns null if there is no such slot or nothing is on offer.
Slot* DevicePlayer::BestOpenSlot(BotContext& c) const {
    const GameplayManager& match = c.kMatch;
    const CirclesManager* circles = match.CirclesManager();
    const MatchStoreManager* store = match.MatchStoreManager();
    if (!circles || !store || store->AvailableTowers().empty()) return nullptr;
    const eTowerType kind = store->AvailableTowers().front();
    const float range = TowerDataManager::GetTower(kind).Levels().front().ShootDistance();
    const std::vector<RouteSample> route = EnemyRoute(match);
    Slot* best = nullptr;
    // Starting below zero lets a slot that covers nothing still be chosen when there is no better
    // one. The comparison is strict, so the earlier slot wins a tie.
    float bestCover = -1;
    for (const auto& r : circles->AllSlots()) {
        Slot* s = r.Get();
        if (!s || s->Tower() || !s->GetGameObject()->ActiveInHierarchy()) continue;
        const float cover = RouteCoverage(route, SlotPosition(*s), range);
        if (cover > bestCover) {
            bestCover = cover;
            best = s;
        }
    }
    return best;
}

void DevicePlayer::HighlightTowards(BotContext& c, Slot* kTarget) {
    CirclesManager* circles = c.kMatch.CirclesManager();
    Slot* now = circles ? circles->SelectedSlot() : nullptr;
    // With no slot highlighted there is no place to steer from, so this turn goes to the C key or
    // X button and the direction waits for a later one.
    if (!now) {
        if (m_eDevice == eDevice::Keyboard) Press(c, Key::C);
        if (m_eDevice == eDevice::Pad) Press(c, GamepadButton::X);
        return;
    }
    // The visited slots belong to one target; kept for the next, they would make its first steps
    // look like repeats.
    if (m_kNavigating != kTarget) {
        m_kNavigating = kTarget;
        m_akVisited.clear();
    }
    // Looked up before the current slot is added, or it would always be found.
    const bool again = std::find(m_akVisited.begin(), m_akVisited.end(), now) != m_akVisited.end();
    m_akVisited.push_back(now);
    const engine::Vector3 from = now->GetTransform()->Position(), to = kTarget->GetTransform()->Position();
    const engine::Vector2 want = engine::Vector2{to.x - from.x, to.y - from.y}.Normalized();
    // The direction nearest the target's, or the second nearest when the first led back here.
    struct Choice {
        engine::Vector2 v;
        Key key;
        GamepadButton button;
    };
    Choice choices[] = {{{1, 0}, Key::Num6, GamepadButton::DPadRight},
                        {{-1, 0}, Key::Num4, GamepadButton::DPadLeft},
                        {{0, 1}, Key::Num8, GamepadButton::DPadUp},
                        {{0, -1}, Key::Num2, GamepadButton::DPadDown}};
    // Sorts by the dot product with the wanted direction, best first. For (0.6, 0.8) the order is
    // up 0.8, right 0.6, left -0.6, down -0.8.
    std::sort(std::begin(choices), std::end(choices),
              [&](const Choice& a, const Choice& b) { return a.v.x * want.x + a.v.y * want.y > b.v.x * want.x + b.v.y * want.y; });
    // A slot seen for the first time takes the best direction. On a return the list length
    // decides: going A, B, A makes it 3, and 3 / 2 % 2 is 1, the second best; lengths 4 and 5 give
    // the best again, 6 and 7 the second. The switching breaks a loop between two slots.
    const Choice& pick = choices[again ? (m_akVisited.size() / 2) % 2 : 0];
    if (m_eDevice == eDevice::Keyboard) Press(c, pick.key);
    if (m_eDevice == eDevice::Pad) Press(c, pick.button);
}

// Makes at most one gesture per call. An open menu is dealt with first, then buying, then fast
// forward.
void DevicePlayer::PlayMatch(BotContext& c) {
    GameplayManager& match = c.kMatch;
    auto* ui = c.kEngine.Scenes().FindFirst<UIGameManager>();
    auto* hud = ui ? dynamic_cast<UIGameplayState*>(ui->State(eUIGameStates::Gameplay)) : nullptr;
    MatchStoreManager* store = match.MatchStoreManager();
    CirclesManager* circles = match.CirclesManager();
    if (!hud || !store || !circles || store->AvailableTowers().empty()) return;
    const TutorialManager* tutorials = hud->m_kTutorialManager.Get();
    const bool bLesson = tutorials && tutorials->IsTutorialActive();
    const eTowerType kind = store->AvailableTowers().front();

    // A build menu open: buy on an open slot, otherwise close it.
    if (UITowerCreationMenu* menu = hud->m_kTowerCreationMenu.Get(); menu && menu->IsShown()) {
        calyx::UIBaseSelectable* choice = menu->SelectableObject();
        if (choice && hud->SelectedSlot()) {
            if (m_eDevice == eDevice::Mouse)
                Click(c, ScreenCentre(choice));
            else
                Confirm(c);
        } else if (m_eDevice == eDevice::Mouse) {
            // The mouse has no back button here, so it clicks near the screen's origin where the
            // other devices send Back.
            Click(c, {4, 4});
        } else {
            Back(c);
        }
        return;
    }
    // This menu is closed whenever it shows, so the player neither upgrades nor sells.
    if (UITowerManagementMenu* menu = hud->m_kTowerManagementMenu.Get(); menu && menu->IsShown()) {
        if (m_eDevice == eDevice::Mouse)
            Click(c, {4, 4});
        else
            Back(c);
        return;
    }

    // During a lesson the slot being taught comes first. The best slot is worked out only when the
    // tower can be paid for.
    Slot* target = bLesson ? tutorials->TaughtSlot() : nullptr;
    if (!target && store->CanBuyTower(kind)) target = BestOpenSlot(c);
    // Checked again because a taught slot skips the test above and may be built on already or cost
    // too much for now.
    if (target && !target->Tower() && store->CanBuyTower(kind)) {
        if (m_eDevice == eDevice::Mouse) {
            const engine::Camera* cam = engine::Camera::Main(c.kEngine);
            // Slots stand in the world, not in the interface, so the click point comes from the
            // camera rather than from a rectangle.
            const engine::Vector3 p = cam->WorldToScreenPoint(target->GetTransform()->Position());
            Click(c, {p.x, p.y});
        } else if (circles->SelectedSlot() == target) {
            // The highlight has arrived, so this press acts on the slot; the menu it opens is
            // handled at the top of a later call.
            Confirm(c);
        } else {
            HighlightTowards(c, target);
        }
        return;
    }
    // Nothing to buy: let the battle run faster.
    if (!bLesson && !match.IsPaused() && !match.IsInFastForward() && match.GameTimer() > 0) {
        if (m_eDevice == eDevice::Mouse) Click(c, ScreenCentre(hud->m_uiFastForwardButton.Get()));
        if (m_eDevice == eDevice::Keyboard) Press(c, Key::Space);
        if (m_eDevice == eDevice::Pad) Press(c, GamepadButton::Y);
    }
}

}  // namespace duskmere::test
