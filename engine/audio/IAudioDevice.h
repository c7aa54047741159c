#pragma once
// What an audio back end gives the engine: voices that play clips. The engine keeps the
// playback state itself (time, clip end), so a device only has to make the sound.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine {

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
    float volume = 1;        // 0..1, mute already applied
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;  // 0 = 2D, 1 = positional
    Vector3 position;
    float minDistance = 1;
    float maxDistance = 500;
    float startTime = 0;     // seconds into the clip
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // kNoVoice when the clip can't play; the source then keeps time silently.
    virtual VoiceId Start(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetPosition(VoiceId voice, Vector3 position) = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    virtual void SetListener(Vector3 position) = 0;
    // The player's overall volume, 0..1, over every voice's own.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
