/*
 * Turns the level's bonus records into creatures crossing the battleground. OnCreate builds the
 * pool and the pop-ups, each wave start launches a routine per matching record, and that routine
 * takes a creature from the pool when its time comes. Without a pool, wave starts and the catch
 * button do nothing; the button also needs a running match. The end of the match cancels the
 * waiting routines and resets the pool.
 */
#include "game/waves/SEManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/input/InputConsts.h"
#include "game/core/IGameplayManager.h"
#include "game/core/LevelData.h"
#include "game/waves/Feedback_Coins.h"
#include "game/waves/SpawnManager.h"
#include "game/waves/SpecialElement.h"

namespace duskmere {

void SEManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    IGameplayManager* gm = GameplayManager();
    if (!gm) {
        engine::Log::Error("SEManager - OnCreate(). There is no match controller; no bonus creatures will come.");
        return;
    }
    // An authored spawner takes precedence over the controller's. OnEnable subscribes through this
    // reference, so it has to be filled by then.
    if (!m_kSpawnManager) m_kSpawnManager = gm->SpawnManager();
    m_akData = gm->LevelData().SpecialElements();
    if (m_akData.empty()) return;
    SpecialElement* kMold = m_kSEMold.Get();
    if (!kMold) {
        engine::Log::Error("SEManager - OnCreate(). There is no bonus creature template");
        return;
    }
    // Half as many creatures as records, rounded down but at least one: 5 records give 2
    // creatures, and 1 record gives 1.
    const int iSize = std::max(1, static_cast<int>(m_akData.size()) / 2);
    m_pSEs = calyx::Pool<SpecialElement>(kMold, iSize, GetTransform());
    // Reached only when there are records and a template; after an early return above it stays
    // false.
    m_bHasPool = true;
    engine::Engine& e = GetEngine();
    // Each creature listens for taps while it is out: room for all of them now.
    if (engine::EventSystem* es = engine::EventSystem::Find(e)) es->OnWorldPointerDown.Reserve(m_pSEs.Elements().size());
    for (const auto& r : m_pSEs.Elements()) {
        SpecialElement* s = r.Get();
        if (!s) continue;
        s->Init(gm);
        // Each creature gets a pop-up of its own on the interface canvas.
        if (engine::GameObject* oPopUpMold = m_oFeedbackMold.Get()) {
            engine::GameObject* oHolder = e.Instantiate(*oPopUpMold, m_tFeedbackParent.Get());
            // The search is told to include inactive children, because the pop-up below the holder
            // is switched off until it is first shown.
            s->SetFeedback(oHolder, oHolder ? oHolder->GetComponentInChildren<Feedback_Coins>(true) : nullptr);
        }
    }
}

void SEManager::OnEnable() {
    BaseGameplayManager::OnEnable();
    if (SpawnManager* s = m_kSpawnManager.Get()) {
        s->OnWaveStarted.Subscribe(this, &SEManager::OnWaveStarted);
        // Remembers the spawner actually subscribed to, so OnDisable unsubscribes from that one
        // even if m_kSpawnManager has changed in between.
        m_kSubscribedSpawner = s;
    }
}

void SEManager::OnDisable() {
    BaseGameplayManager::OnDisable();
    if (SpawnManager* s = m_kSubscribedSpawner.Get()) s->OnWaveStarted.Unsubscribe(this, &SEManager::OnWaveStarted);
    m_kSubscribedSpawner = nullptr;
}

// Builds a new list on each call and leaves out references that no longer resolve, so callers need
// no null check.
std::vector<SpecialElement*> SEManager::Elements() const {
    std::vector<SpecialElement*> ak;
    for (const auto& r : m_pSEs.Elements())
        if (SpecialElement* s = r.Get()) ak.push_back(s);
    return ak;
}

void SEManager::OnMatchStart() {
    BaseGameplayManager::OnMatchStart();
    m_bMatchRunning = true;
}

void SEManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    // Nothing pays once the match is decided: pending appearances are dropped and any
    // creature still out leaves with the match.
    m_bMatchRunning = false;
    // Stopped before the pool is reset, so that no waiting appearance can take a creature out
    // again afterwards.
    StopAllRoutines();
    m_pSEs.ResetPool();
}

void SEManager::OnWaveStarted(int iWave) {
    if (!m_bHasPool) return;
    // Records of the same wave each get a routine of their own, so their delays all count from the
    // start of the wave and not from one another.
    for (const LevelSEData& kRecord : m_akData)
        if (kRecord.Wave() == iWave) StartRoutine(SpawnRoutine(kRecord.Time(), kRecord.Coins()));
}

engine::Routine SEManager::SpawnRoutine(float fDelay, int iCoins) {
    const IGameplayManager* gm = GameplayManager();
    if (!gm) co_return;
    // The due time is fixed when the routine starts: a wave starting at 30 s with a delay of 5 is
    // due at 35. The wait compares match clock readings, so whatever holds that clock holds the
    // appearance too. A delay of zero waits for no frame.
    const float fDue = gm->GameTimer() + fDelay;
    while (fDue > gm->GameTimer()) co_await engine::NextFrame();
    SpecialElement* s = m_pSEs.GetFreeElement();
    if (!s) co_return;  // every creature is out: this appearance is dropped
    const engine::Transform* tLeft = m_tLeftPositioner.Get();
    const engine::Transform* tRight = m_tRightPositioner.Get();
    if (!tLeft || !tRight) {
        engine::Log::Error("SEManager - SpawnRoutine(). The crossing markers are missing");
        co_return;
    }
    s->Spawn(tLeft->Position(), tRight->Position(), iCoins);
}

void SEManager::OnPause(eGameplayPauses ePause) {
    BaseGameplayManager::OnPause(ePause);
    // Only the menu pause reaches the creatures; they keep going through the other kinds. OnResume
    // applies the same test, so the two calls stay paired.
    if (ePause != eGameplayPauses::Pause) return;
    for (SpecialElement* s : Elements()) s->Pause();
}

void SEManager::OnResume(eGameplayPauses ePause) {
    BaseGameplayManager::OnResume(ePause);
    if (ePause != eGameplayPauses::Pause) return;
    for (SpecialElement* s : Elements()) s->Resume();
}

// First means first in pool order, not the nearest or the oldest. Returning after one hit keeps a
// press from catching several creatures.
void SEManager::HitOne() {
    for (const auto& r : m_pSEs.Elements()) {
        SpecialElement* s = r.Get();
        if (s && s->GetGameObject()->ActiveInHierarchy() && s->IsHittable()) {
            s->Hit();
            return;
        }
    }
}

void SEManager::OnFrame() {
    if (!m_bHasPool || !m_bMatchRunning) return;
    const IGameplayManager* gm = GameplayManager();
    // The menu covers the battleground: its buttons, not the creature, take the press.
    if (gm && gm->CurrentPause() == eGameplayPauses::Pause) return;
    // The check for initialisation comes first, so the button is not asked for before the
    // controller manager is ready.
    if (calyx::ControllerManager::IsInitializated() &&
        calyx::ControllerManager::GetButtonDown(calyx::InputConsts::Action::HitSpecialElement))
        HitOne();
}

}  // namespace duskmere
