#pragma once
// Desktop haptics: rumbles the first connected game controller that can rumble, playing
// the shared patterns step by step; with no such controller it does nothing and reports
// itself unavailable. Needs no window: only SDL's game-controller subsystem.

#include <cstddef>
#include <vector>

#include "framework/calyx/fx/Haptic.h"

struct _SDL_GameController;

namespace engine::sdl {

class ControllerHaptic : public calyx::IHaptic {
public:
    ControllerHaptic() = default;
    ~ControllerHaptic() override;
    ControllerHaptic(const ControllerHaptic&) = delete;
    ControllerHaptic& operator=(const ControllerHaptic&) = delete;

    void Init(calyx::HapticManager& kManager) override;
    // Does nothing, as on the handhelds whose pattern set this follows.
    void Vibrate() override {}
    void Haptic(calyx::eHaptic eKind) override;
    // A controller that can rumble is connected (looked for again when none is open).
    bool IsAvailable() override;
    void Update(float fUnscaledDelta) override;

    bool HasController() const { return m_kController != nullptr; }

private:
    bool EnsureController();
    void CloseController();
    void StartStep();

    bool m_bSubsystem = false;
    _SDL_GameController* m_kController = nullptr;
    std::vector<calyx::HapticStep> m_aSteps;
    std::size_t m_iStep = 0;
    float m_fStepLeft = 0;
};

}  // namespace engine::sdl
