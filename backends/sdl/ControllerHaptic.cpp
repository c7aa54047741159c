#include "backends/sdl/ControllerHaptic.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/Log.h"

namespace engine::sdl {

ControllerHaptic::~ControllerHaptic() {
    CloseController();
    if (m_bSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptic::Init(calyx::HapticManager&) {
    if (m_bSubsystem) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Warning("ControllerHaptic - Init(). No game controllers: {}", SDL_GetError());
        return;
    }
    m_bSubsystem = true;
    EnsureController();
}

void ControllerHaptic::CloseController() {
    if (m_kController) SDL_GameControllerClose(m_kController);
    m_kController = nullptr;
    m_aSteps.clear();
}

bool ControllerHaptic::EnsureController() {
    if (!m_bSubsystem) return false;
    if (m_kController && !SDL_GameControllerGetAttached(m_kController)) CloseController();
    if (m_kController) return true;
    const int iCount = SDL_NumJoysticks();
    for (int i = 0; i < iCount; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* k = SDL_GameControllerOpen(i);
        if (!k) continue;
        if (SDL_GameControllerHasRumble(k)) {
            m_kController = k;
            return true;
        }
        SDL_GameControllerClose(k);
    }
    return false;
}

bool ControllerHaptic::IsAvailable() { return EnsureController(); }

void ControllerHaptic::Haptic(calyx::eHaptic eKind) {
    if (!EnsureController()) return;
    m_aSteps = calyx::HapticPatterns::Of(eKind);
    m_iStep = 0;
    if (m_aSteps.empty()) return;
    StartStep();
    Update(0.0f);  // leading steps of 0 ms start the first real one now
}

void ControllerHaptic::StartStep() {
    const calyx::HapticStep& s = m_aSteps[m_iStep];
    m_fStepLeft = static_cast<float>(s.m_iMilliseconds) / 1000.0f;
    const auto uStrength = static_cast<std::uint16_t>(s.m_iAmplitude * 257);
    // A step of 0 ms only sets the strength; the next step follows in the same update.
    if (s.m_iMilliseconds > 0)
        SDL_GameControllerRumble(m_kController, uStrength, uStrength, static_cast<Uint32>(s.m_iMilliseconds));
}

void ControllerHaptic::Update(float fUnscaledDelta) {
    if (m_aSteps.empty() || !m_kController) return;
    m_fStepLeft -= fUnscaledDelta;
    while (m_fStepLeft <= 0) {
        if (++m_iStep >= m_aSteps.size()) {
            m_aSteps.clear();
            return;
        }
        const float fCarry = m_fStepLeft;
        StartStep();
        m_fStepLeft += fCarry;
    }
}

}  // namespace engine::sdl
