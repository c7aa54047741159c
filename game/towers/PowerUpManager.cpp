#include "game/towers/PowerUpManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/towers/BasePowerUp.h"

namespace duskmere {

void PowerUpManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    // Nothing else initialises the power-ups, and their run reaches the rings through the
    // controller: do it here, before any launch can happen.
    for (const auto& r : m_aoPowerUps)
        if (BasePowerUp* p = r.Get()) p->Init(GameplayManager());
}

BasePowerUp* PowerUpManager::GetPowerUp(ePowerUpType ePowerUp) const {
    const int i = static_cast<int>(ePowerUp);
    if (i < 0 || i >= kPowerUpTypeCount) return nullptr;
    return m_aoPowerUps[static_cast<std::size_t>(i)].Get();
}

void PowerUpManager::PowerUpLaunch(BasePowerUp* kPowerUp) {
    if (HasActivePowerUp() || !kPowerUp) return;
    if (!kPowerUp->IsInitialized()) kPowerUp->Init(GameplayManager());
    if (!StartRoutine(LaunchRoutine(kPowerUp)))
        engine::Log::Error("PowerUpManager - PowerUpLaunch(). The manager is inactive; the power-up is not launched.");
}

engine::Routine PowerUpManager::LaunchRoutine(engine::Ref<BasePowerUp> kPowerUp) {
    m_kActivePowerUp = kPowerUp;
    kPowerUp.Get()->Launch();
    OnPowerUpLaunched.Raise();
    auto bRunning = [kPowerUp] {
        const BasePowerUp* p = kPowerUp.Get();
        return p && p->IsActive();
    };
    co_await engine::While(bRunning);
    // A run that ended later in the frame the wait was checked in still gets its frame.
    if (const BasePowerUp* p = kPowerUp.Get(); p && p->CompletedFrame() == GetEngine().FrameCount())
        co_await engine::NextFrame();
    OnPowerUpFinished.Raise();
    m_kActivePowerUp.Reset();
}

void PowerUpManager::OnMatchStart() {
    BaseGameplayManager::OnMatchStart();
    m_bMatchOver = false;
}

void PowerUpManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    m_bMatchOver = true;
}

void PowerUpManager::OnPause(eGameplayPauses ePause) {
    BaseGameplayManager::OnPause(ePause);
    if (BasePowerUp* p = m_kActivePowerUp.Get()) p->Pause();
}

void PowerUpManager::OnResume(eGameplayPauses ePause) {
    BaseGameplayManager::OnResume(ePause);
    if (BasePowerUp* p = m_kActivePowerUp.Get()) p->Resume();
}

}  // namespace duskmere
