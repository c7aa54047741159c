#include "game/match/MatchMusic.h"

#include "framework/calyx/audio/AudioManager.h"

namespace duskmere {

void MatchMusic::OnMatchStart() {
    if (m_kMusic) calyx::AudioManager::PlayMusic(m_kMusic, true, true);
}

void MatchMusic::OnMatchEnd(bool) { calyx::AudioManager::StopMusic(); }

void MatchMusic::OnPause(eGameplayPauses) { calyx::AudioManager::PauseMusic(); }

void MatchMusic::OnResume(eGameplayPauses) { calyx::AudioManager::ResumeMusic(); }

}  // namespace duskmere
