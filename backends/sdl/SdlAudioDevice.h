#pragma once
// The engine's audio device on SDL2_mixer: one mixer channel per playing voice. Clips come
// from files under the content folder or are synthesised at load from their
// "synth:<wave>:<frequency>:<volume>" resource path; both are cached by path. Positional
// voices are panned and attenuated from the listener. With no audio device (a machine
// without sound, CI) every voice is refused and the game carries on silently; that is said
// once in the log.
//
// Pitch is applied when a voice starts (the clip is resampled for it); a later SetPitch
// keeps the starting pitch. Seeking restarts the voice at the new offset.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace engine::sdl {

class SdlAudioDevice : public IAudioDevice {
public:
    static constexpr int kChannels = 32;

    explicit SdlAudioDevice(std::string contentDirectory);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output; false (logged once) when there is none.
    bool Open();
    bool IsOpen() const { return m_open; }

    VoiceId Start(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPosition(VoiceId voice, Vector3 position) override;
    void Seek(VoiceId voice, float seconds) override;
    void SetListener(Vector3 position) override;
    void SetMasterVolume(float volume) override;

    bool IsPlaying(VoiceId voice) const;
    int PlayingVoices() const;

    // Left and right gains (0..1) of a voice heard from a listener: 2D voices are centred,
    // positional ones attenuate with distance between min and max and pan with the side.
    static void Gains(const VoiceSettings& settings, Vector3 listener, float& left, float& right);

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* base = nullptr;   // cached, not owned
        Mix_Chunk* owned = nullptr;  // resampled or offset copy for this voice
        Uint8* ownedBuffer = nullptr;
        VoiceSettings settings;
    };

    Mix_Chunk* Load(const AudioClip& clip);
    Mix_Chunk* Synthesise(const std::string& recipe, float seconds);
    bool Play(VoiceId id, Voice& v, float offsetSeconds);
    void Apply(const Voice& v);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Release(Voice& v);
    void Sweep();

    std::string m_contentDir;
    bool m_open = false;
    bool m_openTried = false;
    int m_frequency = 44100;
    Uint16 m_format = AUDIO_S16SYS;
    int m_outChannels = 2;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, std::vector<Uint8>> m_synthBuffers;
    std::map<VoiceId, Voice> m_voices;
    std::vector<VoiceId> m_channelOwner;
    VoiceId m_next = 1;
    Vector3 m_listener;
    float m_master = 1;
};

}  // namespace engine::sdl
