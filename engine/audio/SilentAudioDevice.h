#pragma once
// A device without sound: voices exist only as bookkeeping, which tests can inspect.

#include <cstddef>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace engine {

class SilentAudioDevice : public IAudioDevice {
public:
    struct Voice {
        VoiceId id = kNoVoice;
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        bool paused = false;
    };

    // Room for a match's worth of sounds at once, so a new peak of them does not allocate.
    SilentAudioDevice() { m_voices.reserve(64); }

    VoiceId Start(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPosition(VoiceId voice, Vector3 position) override;
    void Seek(VoiceId voice, float seconds) override;
    void SetListener(Vector3 position) override { m_listener = position; }
    void SetMasterVolume(float volume) override { m_master = volume; }

    // Voices started and not stopped.
    std::size_t VoiceCount() const;
    const Voice* Find(VoiceId voice) const;
    Vector3 ListenerPosition() const { return m_listener; }
    float MasterVolume() const { return m_master; }

private:
    Voice* Get(VoiceId voice);

    std::vector<Voice> m_voices;  // stopped slots are reused
    VoiceId m_next = kNoVoice;
    Vector3 m_listener;
    float m_master = 1;
};

}  // namespace engine
