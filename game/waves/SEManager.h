#pragma once
// Schedules the level's bonus creatures: when a wave starts, each of its records waits its
// time on the match clock and sends a pooled creature across from the left marker to the
// right one (dropped when every creature is out). Forwards the menu pause to them, and
// catches the first catchable one on the controller's button.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/calyx/pools/Pool.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/LevelData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace duskmere {

class Feedback_Coins;
class SpawnManager;
class SpecialElement;

class SEManager : public BaseGameplayManager {
public:
    // Catches the first active, catchable creature of the pool; nothing when there is none.
    void HitOne();

    // The pool (empty when the level has no records).
    std::vector<SpecialElement*> Elements() const;
    bool HasPool() const { return m_bHasPool; }

    // ---- authored ----
    engine::Ref<duskmere::SpawnManager> m_kSpawnManager;
    engine::Ref<SpecialElement> m_kSEMold;
    engine::Ref<engine::Transform> m_tLeftPositioner;
    engine::Ref<engine::Transform> m_tRightPositioner;
    // Where each creature's coin pop-up lives (on the interface canvas), and the template
    // of its holder (a Feedback_Coins below it).
    engine::Ref<engine::Transform> m_tFeedbackParent;
    engine::Ref<engine::GameObject> m_oFeedbackMold;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;
    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;

private:
    void OnWaveStarted(int iWave);
    engine::Routine SpawnRoutine(float fDelay, int iCoins);

    calyx::Pool<SpecialElement> m_pSEs;
    bool m_bHasPool = false;
    bool m_bMatchRunning = false;
    std::vector<LevelSEData> m_akData;
    engine::Ref<duskmere::SpawnManager> m_kSubscribedSpawner;
};

}  // namespace duskmere
