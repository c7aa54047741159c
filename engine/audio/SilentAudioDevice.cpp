#include "engine/audio/SilentAudioDevice.h"

namespace engine {

VoiceId SilentAudioDevice::Start(const AudioClip& clip, const VoiceSettings& settings) {
    if (++m_next == kNoVoice) ++m_next;
    Voice v{m_next, &clip, settings, false};
    for (Voice& slot : m_voices)
        if (slot.id == kNoVoice) {
            slot = v;
            return v.id;
        }
    m_voices.push_back(v);
    return v.id;
}

SilentAudioDevice::Voice* SilentAudioDevice::Get(VoiceId voice) {
    if (voice == kNoVoice) return nullptr;
    for (Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const {
    if (voice == kNoVoice) return nullptr;
    for (const Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Get(voice)) *v = Voice{};
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Get(voice)) v->paused = paused;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Get(voice)) v->settings.volume = volume;
}

void SilentAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->settings.pitch = pitch;
}

void SilentAudioDevice::SetPosition(VoiceId voice, Vector3 position) {
    if (Voice* v = Get(voice)) v->settings.position = position;
}

void SilentAudioDevice::Seek(VoiceId voice, float seconds) {
    if (Voice* v = Get(voice)) v->settings.startTime = seconds;
}

std::size_t SilentAudioDevice::VoiceCount() const {
    std::size_t n = 0;
    for (const Voice& v : m_voices)
        if (v.id != kNoVoice) ++n;
    return n;
}

}  // namespace engine
