#pragma once
// The framework's video component over the engine's player on the same object: plays with
// the audio muted when the game's audio is off, and can be skipped (IsPlaying turns false
// at once). While a started video is still being prepared it already counts as playing,
// so a caller that waits while it plays also waits out the preparation.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class VideoPlayer;
}

namespace calyx {

// The player Nintendo Switch builds use; kept so scenes can carry it, never played here.
class SwitchVideoPlayer : public engine::Component {
public:
    bool m_bPlayOnAwake = true;
    bool m_bLoop = true;
};

class GenericVideoPlayer : public engine::Component {
public:
    void Play();
    void Stop();
    void Skip();
    bool IsPlaying() const;
    double Length() const;
    engine::VideoPlayer* PlatformVideoPlayer() const { return m_kPlatformVideoPlayer.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::VideoPlayer> m_kEngineVideoPlayer;
    engine::Ref<SwitchVideoPlayer> m_kSwitchVideoPlayer;
    engine::Ref<engine::VideoPlayer> m_kPlatformVideoPlayer;
};

}  // namespace calyx
