#pragma once
// Runs at most one power-up at a time and announces its start and its end. A launch request
// while one runs is dropped. Every power-up of the list is initialised with the controller
// when the manager is created (and any other one on its first launch).

#include <array>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/PowerUpType.h"

namespace duskmere {

class BasePowerUp;

class PowerUpManager : public BaseGameplayManager {
public:
    engine::Event<> OnPowerUpLaunched;
    // Raised in the frame after the power-up's run ended, while ActivePowerUp still names it.
    engine::Event<> OnPowerUpFinished;

    BasePowerUp* ActivePowerUp() const { return m_kActivePowerUp.Get(); }
    bool HasActivePowerUp() const { return m_kActivePowerUp.Get() != nullptr; }
    // OnMatchEnd came (and no OnMatchStart since): a run ending now leaves the rings alone.
    bool IsMatchOver() const { return m_bMatchOver; }

    void PowerUpLaunch(BasePowerUp* kPowerUp);
    // The manager's power-up of that kind, or null.
    BasePowerUp* GetPowerUp(ePowerUpType ePowerUp) const;

    // ---- authored: indexed by ePowerUpType ----
    std::array<engine::Ref<BasePowerUp>, kPowerUpTypeCount> m_aoPowerUps;

protected:
    void OnCreate() override;
    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;

private:
    engine::Routine LaunchRoutine(engine::Ref<BasePowerUp> kPowerUp);

    engine::Ref<BasePowerUp> m_kActivePowerUp;
    bool m_bMatchOver = false;
};

}  // namespace duskmere
