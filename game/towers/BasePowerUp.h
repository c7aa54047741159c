#pragma once
// Base of every power-up: a one-shot match ability with a timed run during which the rings
// take no touches. Subclasses extend Launch and LaunchCompleted (and Pause / Resume) and hurt
// enemies through their power-up Hit.

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/PowerUpType.h"

namespace duskmere {

class EnemyManager;
class IGameplayManager;
class PowerUpData;
class PowerUpManager;

class BasePowerUp : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The table's record of the kind, looked up when created; null before that.
    const duskmere::PowerUpData* PowerUpData() const { return m_kPowerUpData; }
    bool IsActive() const { return m_bIsActive; }
    IGameplayManager* GameplayManager() const { return m_kGameplayManager.Get(); }
    duskmere::PowerUpManager* PowerUpManager() const { return m_kPowerUpManager.Get(); }
    duskmere::EnemyManager* EnemyManager() const { return m_kEnemyManager.Get(); }
    // Init ran with a controller.
    bool IsInitialized() const { return m_kGameplayManager.Get() != nullptr; }
    // Frame in which the last run ended (LaunchCompleted), -1 before any.
    int CompletedFrame() const { return m_iCompletedFrame; }

    // Keeps the controller and takes its power-up and enemy managers.
    virtual void Init(IGameplayManager* kGameplayManager);
    virtual void Pause() {}
    virtual void Resume() {}
    // Starts the run: the rings let go, the sound plays, the duration runs on scaled time.
    virtual void Launch();
    // Ends the run.
    virtual void LaunchCompleted();

    // ---- authored ----
    ePowerUpType m_ePowerUpType = ePowerUpType::INVALID;
    float m_fPowerUpDuration = 0;
    engine::AudioClipPtr m_oPowerUpSound;
    float m_fLevelMusicDump = 0.5f;
    float m_fFadeTimeForPUUsage = 0.25f;

protected:
    void OnCreate() override;
    void OnFirstFrame() override {}
    void OnEnable() override {}
    void OnDisable() override {}

    // Counts fSeconds of scaled time down only while the match is not paused, then calls
    // fnCallback (may be empty). Runs on this power-up.
    engine::RoutineHandle WaitAndCallback(float fSeconds, Callback fnCallback);

private:
    engine::Routine RunRoutine();
    engine::Routine PausedWait(float fSeconds, Callback fnCallback);

    const duskmere::PowerUpData* m_kPowerUpData = nullptr;
    bool m_bIsActive = false;
    int m_iCompletedFrame = -1;
    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<duskmere::PowerUpManager> m_kPowerUpManager;
    engine::Ref<duskmere::EnemyManager> m_kEnemyManager;
};

}  // namespace duskmere
