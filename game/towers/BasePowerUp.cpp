#include "game/towers/BasePowerUp.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/audio/AudioManager.h"
#include "game/core/IGameplayManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/CirclesManager.h"
#include "game/towers/PowerUpDataManager.h"
#include "game/towers/PowerUpManager.h"

namespace duskmere {

void BasePowerUp::OnCreate() {
    if (m_ePowerUpType != ePowerUpType::INVALID) m_kPowerUpData = &PowerUpDataManager::GetPowerUp(m_ePowerUpType);
}

void BasePowerUp::Init(IGameplayManager* kGameplayManager) {
    m_kGameplayManager = kGameplayManager;
    m_kPowerUpManager = kGameplayManager ? kGameplayManager->PowerUpManager() : nullptr;
    m_kEnemyManager = kGameplayManager ? kGameplayManager->EnemyManager() : nullptr;
}

void BasePowerUp::Launch() {
    m_bIsActive = true;
    if (!StartRoutine(RunRoutine())) {
        engine::Log::Error("BasePowerUp - Launch(). The power-up's object is inactive; the run ends at once.");
        LaunchCompleted();
    }
}

void BasePowerUp::LaunchCompleted() {
    m_bIsActive = false;
    m_iCompletedFrame = GetEngine().FrameCount();
}

engine::Routine BasePowerUp::RunRoutine() {
    const IGameplayManager* gm = m_kGameplayManager.Get();
    if (CirclesManager* kCircles = gm ? gm->CirclesManager() : nullptr) kCircles->DiscardTouch();
    if (m_oPowerUpSound) calyx::AudioManager::PlaySFX(m_oPowerUpSound);
    // Scaled time on purpose: the run goes on through a pause of the match.
    co_await engine::Seconds(m_fPowerUpDuration);
    LaunchCompleted();
    // Not under the menu pause (its resume gives the rings back, and a turn now would replace
    // that pause) and not after the match ended.
    gm = m_kGameplayManager.Get();
    const duskmere::PowerUpManager* kManager = m_kPowerUpManager.Get();
    if (gm && gm->CurrentPause() == eGameplayPauses::Pause) co_return;
    if (kManager && kManager->IsMatchOver()) co_return;
    if (CirclesManager* kCircles = gm ? gm->CirclesManager() : nullptr) kCircles->RestoreTouch();
}

engine::RoutineHandle BasePowerUp::WaitAndCallback(float fSeconds, Callback fnCallback) {
    return StartRoutine(PausedWait(fSeconds, std::move(fnCallback)));
}

engine::Routine BasePowerUp::PausedWait(float fSeconds, Callback fnCallback) {
    float fLeft = fSeconds;
    while (fLeft > 0) {
        co_await engine::NextFrame();
        const IGameplayManager* gm = m_kGameplayManager.Get();
        if (!gm || !gm->IsPaused()) fLeft -= GetEngine().Time().DeltaTime();
    }
    if (fnCallback) fnCallback();
}

}  // namespace duskmere
