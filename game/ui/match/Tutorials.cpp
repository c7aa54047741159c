/*
 * Turns the tutorial records of a level into lessons that appear during play. OnCreate fills
 * m_akTutorials, a wave start either activates an entry or arms its delay, and OnFrame counts the
 * armed delays down and activates an entry when it falls due. Activation pauses the match, shows
 * the hint and fixes the taught slot, after which PlaceHand moves the hand and glow each frame.
 * The tower and ring events lead to DeactivateTutorial, which undoes all this and resumes the
 * match. At most one lesson shows at a time, and m_iActive, an index into m_akTutorials or -1,
 * tells which.
 */
#include "game/ui/match/Tutorials.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/core/TowerData.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/ui/UiKit.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"
#include "game/ui/match/MatchScreens.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

namespace {

// Gives null when the manager is missing or of another type, so callers test the result before
// using it.
duskmere::GameplayManager* MatchOf(const BaseGameplayManager& m) { return dynamic_cast<duskmere::GameplayManager*>(m.GameplayManager()); }

// Text keys for the three kinds that OnCreate lets into the list; a new kind needs a case here as
// well as in that filter.
const char* HintOf(eTutorial e) {
    switch (e) {
        case eTutorial::PlaceTower: return "TUT_PLACE_TOWER";
        case eTutorial::UpgradeTower: return "TUT_UPGRADE_TOWER";
        case eTutorial::TurnBattleground: return "TUT_TURN_BATTLEGROUND";
        default: return "";
    }
}

}  // namespace

void TutorialManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    // Every tutorial of another level takes no part; this level's come from its record.
    if (duskmere::GameplayManager* m = MatchOf(*this))
        for (const LevelTutorialData& d : m->LevelData().Tutorials())
            if (d.Tutorial() == eTutorial::PlaceTower || d.Tutorial() == eTutorial::UpgradeTower ||
                d.Tutorial() == eTutorial::TurnBattleground)
                m_akTutorials.push_back({d});
    // The widgets stay hidden until a lesson activates. Each reference is optional, here and
    // wherever else it is used.
    if (m_tHint) m_tHint->GetGameObject()->SetActive(false);
    if (m_imgHand) m_imgHand->GetGameObject()->SetActive(false);
    if (m_imgGlow) m_imgGlow->GetGameObject()->SetActive(false);
}

void TutorialManager::OnEnable() {
    BaseGameplayManager::OnEnable();
    Subscribe(true);
}

void TutorialManager::OnDisable() {
    Subscribe(false);
    BaseGameplayManager::OnDisable();
}

// The flag makes repeated calls with the same value harmless, so no handler is added twice or
// removed twice. A manager that is null at the time of the call is passed over, so the managers
// must exist by OnEnable for their events to arrive.
void TutorialManager::Subscribe(bool bOn) {
    duskmere::GameplayManager* m = MatchOf(*this);
    if (!m || bOn == m_bSubscribed) return;
    m_bSubscribed = bOn;
    if (SpawnManager* s = m->SpawnManager()) {
        if (bOn)
            s->OnWaveStarted.Subscribe(this, &TutorialManager::OnWaveStarted);
        else
            s->OnWaveStarted.Unsubscribe(this, &TutorialManager::OnWaveStarted);
    }
    if (TowerManager* t = m->TowerManager()) {
        if (bOn) {
            t->OnTowerPlaced.Subscribe(this, &TutorialManager::OnTowerPlaced);
            t->OnTowerUpgrade.Subscribe(this, &TutorialManager::OnTowerUpgrade);
        } else {
            t->OnTowerPlaced.Unsubscribe(this, &TutorialManager::OnTowerPlaced);
            t->OnTowerUpgrade.Unsubscribe(this, &TutorialManager::OnTowerUpgrade);
        }
    }
    if (CirclesManager* c = m->CirclesManager()) {
        if (bOn)
            c->OnRotationFinished.Subscribe(this, &TutorialManager::OnRotationFinished);
        else
            c->OnRotationFinished.Unsubscribe(this, &TutorialManager::OnRotationFinished);
    }
}

// INVALID when idle lets the event handlers compare the kind directly, with no separate test for
// an active lesson.
eTutorial TutorialManager::ActiveTutorial() const {
    return m_iActive >= 0 ? m_akTutorials[static_cast<std::size_t>(m_iActive)].kData.Tutorial() : eTutorial::INVALID;
}

void TutorialManager::OnMatchStart() { BaseGameplayManager::OnMatchStart(); }

void TutorialManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    // Ending the lesson also lifts its tactical pause. Clearing the delays afterwards keeps
    // OnFrame from starting another lesson once the match is over.
    if (IsTutorialActive()) DeactivateTutorial();
    for (Entry& e : m_akTutorials) e.fDelayLeft = -1;
}

void TutorialManager::OnWaveStarted(int iWave) {
    for (std::size_t i = 0; i < m_akTutorials.size(); ++i) {
        Entry& e = m_akTutorials[i];
        if (e.bDone || e.kData.Wave() != iWave) continue;
        // PlaceTower ignores its delay and starts with the wave. Another kind with a delay of 3
        // gets fDelayLeft = 3 and is left to OnFrame.
        if (e.kData.Tutorial() == eTutorial::PlaceTower || e.kData.Delay() <= 0)
            ActivateTutorial(static_cast<int>(i));
        else
            e.fDelayLeft = e.kData.Delay();
    }
}

void TutorialManager::OnFrame() {
    // Most frames nothing counts down and nothing shows: no need for the controller (a cast).
    if (!IsTutorialActive() &&
        std::none_of(m_akTutorials.begin(), m_akTutorials.end(),
                     [](const Entry& e) { return !e.bDone && e.fDelayLeft >= 0; }))
        return;
    duskmere::GameplayManager* m = MatchOf(*this);
    if (!m) return;
    // Delays count unpaused match time.
    if (!m->IsPaused() && !IsTutorialActive())
        for (std::size_t i = 0; i < m_akTutorials.size(); ++i) {
            Entry& e = m_akTutorials[i];
            if (e.bDone || e.fDelayLeft < 0) continue;
            // Clamped at 0 because a negative value means "not armed". With 0.01 left and a frame
            // of 0.016 the result is 0, not -0.006, so an entry that cannot be done yet stays due
            // and is tried again on later frames.
            e.fDelayLeft = std::max(e.fDelayLeft - GetEngine().Time().DeltaTime(), 0.0f);
            if (e.fDelayLeft <= 0 && CanBeDone(e.kData)) {
                e.fDelayLeft = -1;
                ActivateTutorial(static_cast<int>(i));
                // Only one lesson can show, so the remaining entries keep their time until a later
                // frame.
                break;
            }
        }
    // Tested again because the loop above may just have activated a lesson.
    if (IsTutorialActive()) PlaceHand();
}

bool TutorialManager::CanBeDone(const LevelTutorialData& d) const {
    if (d.Tutorial() != eTutorial::UpgradeTower) return true;
    // An upgrade the coins cannot pay would hold the match with no way out: wait for them.
    duskmere::GameplayManager* m = MatchOf(*this);
    MatchStoreManager* store = m ? m->MatchStoreManager() : nullptr;
    Slot* slot = FindSlot(d);
    // With no store or slot there is nothing to wait for, so the lesson is not held back.
    if (!store || !slot) return true;
    // A fully upgraded tower also passes, which lets ActivateTutorial mark the lesson as learnt
    // instead of leaving it waiting.
    if (auto* tower = dynamic_cast<BaseTower*>(slot->Tower()))
        return store->IsTowerFullyUpgraded(tower) || store->CanBuyTowerUpgrade(tower);
    // On an empty slot one affordable tower is enough to begin; if none is, the lesson goes on
    // waiting.
    for (eTowerType e : store->AvailableTowers())
        if (store->CanBuyTower(e)) return true;
    return false;
}

Slot* TutorialManager::FindSlot(const LevelTutorialData& d) const {
    duskmere::GameplayManager* m = MatchOf(*this);
    CirclesManager* c = m ? m->CirclesManager() : nullptr;
    if (!c || d.Tutorial() == eTutorial::TurnBattleground) return nullptr;
    // The record's ring number is one lower than the number GetCircle takes: 0 in the record asks
    // for ring 1. The slot number is used unshifted as an index, so it is checked against the slot
    // count first.
    Circle* ring = c->GetCircle(d.Circle() + 1);
    SlotsManager* slots = ring ? ring->SlotsManager() : nullptr;
    if (!slots || d.Slot() < 0 || d.Slot() >= static_cast<int>(slots->Slots().size())) return nullptr;
    return slots->Slots()[static_cast<std::size_t>(d.Slot())].Get();
}

void TutorialManager::ActivateTutorial(int iIndex) {
    if (IsTutorialActive() || iIndex < 0 || iIndex >= static_cast<int>(m_akTutorials.size())) return;
    duskmere::GameplayManager* m = MatchOf(*this);
    if (!m) return;
    Entry& e = m_akTutorials[static_cast<std::size_t>(iIndex)];
    Slot* slot = FindSlot(e.kData);
    // A lesson already done (a tower stands on the slot to build on, or the tower to upgrade
    // is at its top level) would hold the match for ever: it counts as learnt.
    bool bDone = false;
    if (e.kData.Tutorial() == eTutorial::PlaceTower) bDone = slot && slot->Tower();
    if (e.kData.Tutorial() == eTutorial::UpgradeTower)
        if (auto* tower = slot ? dynamic_cast<BaseTower*>(slot->Tower()) : nullptr)
            bDone = tower->CurrentUpgrade() + 1 >= static_cast<int>(tower->TowerData().Levels().size());
    if (bDone) {
        DataManager::UnlockTutorial(e.kData.Tutorial());
        e.bDone = true;
        // Leaves before m_iActive is set, so a lesson already learnt neither pauses the match nor
        // shows anything.
        return;
    }
    // Both are set before PlaceHand runs below, since it reads the active kind and the slot from
    // them.
    m_iActive = iIndex;
    m_kSlot = slot;
    // The call is a toggle, so it is made only while fast forward is on; otherwise it would switch
    // it on.
    if (m->IsInFastForward()) m->ToggleFastForward();
    // Refused during another pause kind; the tutorial shows and blocks all the same.
    m->Pause(eGameplayPauses::Tactic);
    DataManager::UnlockTutorial(e.kData.Tutorial());
    engine::Log::Message("TutorialManager - ActivateTutorial(). {}", ToString(e.kData.Tutorial()));
    if (m_tHint) {
        m_tHint->SetText(uikit::Text(HintOf(e.kData.Tutorial()), "TUT_BUTTONS"));
        m_tHint->GetGameObject()->SetActive(true);
    }
    // Starts each lesson's hand motion from the same phase.
    m_fHandTime = 0;
    PlaceHand();
}

void TutorialManager::DeactivateTutorial() {
    if (!IsTutorialActive()) return;
    // Must come before m_iActive is reset, as that index finds the entry. A finished entry is
    // skipped by later waves and by the countdown.
    m_akTutorials[static_cast<std::size_t>(m_iActive)].bDone = true;
    m_iActive = -1;
    m_kSlot = nullptr;
    if (duskmere::GameplayManager* m = MatchOf(*this)) m->Resume(eGameplayPauses::Tactic);
    if (m_tHint) m_tHint->GetGameObject()->SetActive(false);
    if (m_imgHand) m_imgHand->GetGameObject()->SetActive(false);
    if (m_imgGlow) m_imgGlow->GetGameObject()->SetActive(false);
}

void TutorialManager::PlaceHand() {
    engine::Image* hand = m_imgHand.Get();
    UIGameplayState* hud = m_kUIGameplayState.Get();
    if (!hand || !hud) return;
    Slot* slot = m_kSlot.Get();
    const eTutorial e = ActiveTutorial();
    engine::Image* glow = m_imgGlow.Get();
    if (glow && !slot) glow->GetGameObject()->SetActive(false);
    // A lesson about a slot has nothing to point at without one, so the hand is hidden while the
    // hint stays. The ring lesson has no slot by design and goes on to the sweep.
    if (!slot && e != eTutorial::TurnBattleground) {
        hand->GetGameObject()->SetActive(false);
        return;
    }
    // Unscaled time keeps the hand moving whatever the match's time scale is during the pause.
    m_fHandTime += GetEngine().Time().UnscaledDeltaTime();
    engine::Vector2 at;
    if (slot) {
        at = hud->WorldToCanvas(slot->GetTransform()->Position());
        if (glow) {
            if (auto* rt = glow->GetGameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(at);
            engine::Color c = glow->GetColor();
            // The alpha swings between 0.25 and 0.85, so the glow never fades out completely.
            c.a = 0.55f + 0.3f * std::sin(m_fHandTime * 4);
            glow->SetColor(c);
            glow->GetGameObject()->SetActive(true);
        }
        // While the slot's menu is open the hand points at what to press in it.
        if (const engine::RectTransform* target = MenuTarget(*hud, *slot, e)) {
            const engine::Rect r = target->GetRect();
            at = hud->ScreenToCanvas(target->LocalToScreenPoint(r.Center()));
            at.y += r.height * 0.25f;
        }
        // Holds the hand 56 to 84 units off its target, whether that is the slot or a menu button.
        at.y += 70 + 14 * std::sin(m_fHandTime * 6);
    } else {
        // A sweep around Bodrin shows the drag.
        duskmere::GameplayManager* m = MatchOf(*this);
        const engine::Vector3 c = m && m->Center() ? m->Center()->Position() : engine::Vector3{};
        // The angle runs from -1.2 to 0.4 radians in about 1.8 seconds, then jumps back to the
        // start. Angle 0 lies along +y from the centre, so the hand goes from about (-2.4, 0.9) to
        // (1.0, 2.4) relative to it.
        const float a = -1.2f + std::fmod(m_fHandTime * 0.9f, 1.6f);
        at = hud->WorldToCanvas({c.x + 2.6f * std::sin(a), c.y + 2.6f * std::cos(a), c.z});
    }
    if (auto* rt = hand->GetGameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(at);
    hand->GetGameObject()->SetActive(true);
}

const engine::RectTransform* TutorialManager::MenuTarget(const UIGameplayState& kHud, const Slot& kSlot, eTutorial e) {
    // A menu opened on another slot does not count, so the hand stays on the taught one.
    if (kHud.SelectedSlot() != &kSlot) return nullptr;
    const calyx::UIBaseSelectable* target = nullptr;
    if (e == eTutorial::PlaceTower) {
        const UITowerCreationMenu* menu = kHud.m_kTowerCreationMenu.Get();
        if (menu && menu->IsShown()) target = menu->m_akChoices.front().kElement.Get();
    } else if (e == eTutorial::UpgradeTower) {
        const UITowerManagementMenu* menu = kHud.m_kTowerManagementMenu.Get();
        if (menu && menu->IsShown()) target = menu->m_uiUpgradeButton.Get();
    }
    // A button that is hidden gives null too, and PlaceHand then keeps pointing at the slot
    // itself.
    if (!target || !target->GetGameObject()->ActiveInHierarchy()) return nullptr;
    return target->GetGameObject()->GetComponent<engine::RectTransform>();
}

void TutorialManager::OnTowerPlaced(BaseTower*, Slot* kSlot) {
    // A tower placed on any other slot leaves the lesson running.
    if (ActiveTutorial() == eTutorial::PlaceTower && kSlot && kSlot == m_kSlot.Get()) DeactivateTutorial();
}

void TutorialManager::OnTowerUpgrade(BaseTower* kTower) {
    if (ActiveTutorial() == eTutorial::UpgradeTower && kTower && kTower->Slot() == m_kSlot.Get()) DeactivateTutorial();
}

void TutorialManager::OnRotationFinished(Circle*, float) {
    // Any ring's finished turn ends the lesson, whatever its amount; both arguments are ignored.
    if (ActiveTutorial() == eTutorial::TurnBattleground) DeactivateTutorial();
}

}  // namespace duskmere
