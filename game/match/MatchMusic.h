#pragma once
// Plays the match music from the match start, held while the match is paused. Stands in
// for the in-match UI states, which will own the music once they exist.

#include "engine/audio/AudioClip.h"
#include "game/core/BaseGameplayManager.h"

namespace duskmere {

class MatchMusic : public BaseGameplayManager {
public:
    static constexpr const char* mk_sMusic = "Music/Match";
    engine::AudioClipPtr m_kMusic;

protected:
    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;
};

}  // namespace duskmere
