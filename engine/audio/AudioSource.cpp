#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem* AudioSource::System(bool create) {
    if (AudioSystem* s = m_system.Get()) return s;
    AudioSystem* s = create ? &AudioSystem::Of(GetEngine()) : AudioSystem::Find(GetEngine());
    m_system = s;
    return s;
}

VoiceSettings AudioSource::Settings() const {
    VoiceSettings v;
    v.volume = EffectiveVolume();
    v.pitch = m_pitch;
    v.loop = m_loop;
    v.spatialBlend = m_spatialBlend;
    v.position = GetTransform() ? GetTransform()->Position() : Vector3{};
    v.minDistance = m_minDistance;
    v.maxDistance = m_maxDistance;
    v.startTime = m_time;
    return v;
}

void AudioSource::EndVoice() {
    if (m_voice == kNoVoice) return;
    if (AudioSystem* s = System(false)) s->Device().Stop(m_voice);
    m_voice = kNoVoice;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == m_clip) return;
    if (m_playing) Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_voice != kNoVoice)
        if (AudioSystem* s = System(false)) s->Device().SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    if (m_voice != kNoVoice)
        if (AudioSystem* s = System(false)) s->Device().SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::clamp(pitch, 0.0f, 3.0f);
    if (m_voice != kNoVoice)
        if (AudioSystem* s = System(false)) s->Device().SetPitch(m_voice, m_pitch);
}

void AudioSource::SetLoop(bool loop) { m_loop = loop; }

void AudioSource::Play() {
    if (!m_clip) {
        Log::Warning("AudioSource - Play(). No clip on {}", GetGameObject() ? GetGameObject()->Name() : "?");
        return;
    }
    EndVoice();
    m_playing = true;
    m_paused = false;
    m_time = 0;
    // The frame's delta was spent before the sound began; time counts from the next one.
    m_playFrame = GetEngine().FrameCount();
    if (AudioSystem* s = System(true)) {
        const VoiceSettings settings = Settings();
        m_voice = s->Device().Start(*m_clip, settings);
        m_sentVoice = m_voice;
        m_sentPosition = settings.position;
    }
}

void AudioSource::Stop() {
    EndVoice();
    m_playing = false;
    m_paused = false;
    m_time = 0;
}

void AudioSource::Pause() {
    if (!m_playing || m_paused) return;
    m_paused = true;
    if (m_voice != kNoVoice)
        if (AudioSystem* s = System(false)) s->Device().SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    if (m_voice != kNoVoice)
        if (AudioSystem* s = System(false)) s->Device().SetPaused(m_voice, false);
}

void AudioSource::SetTime(float seconds) {
    float length = m_clip ? m_clip->Length() : 0.0f;
    m_time = std::clamp(seconds, 0.0f, length);
    if (m_voice != kNoVoice)
        if (AudioSystem* s = System(false)) s->Device().Seek(m_voice, m_time);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { EndVoice(); }

void AudioSource::OnLateFrame() {
    if (!m_playing || m_paused || !m_clip) return;
    const engine::Time& time = GetEngine().Time();
    if (time.FrameCount() == m_playFrame) return;
    m_time += time.UnscaledDeltaTime() * m_pitch;
    const float length = m_clip->Length();
    if (m_time >= length) {
        if (m_loop) {
            m_time = length > 0 ? std::fmod(m_time, length) : 0.0f;
        } else {
            Stop();
            OnClipEnded.Raise(*this);
            return;
        }
    }
    if (m_voice == kNoVoice || !(m_spatialBlend > 0)) return;
    // Most sources stand still: the device has the voice where it is already.
    const Vector3 position = GetTransform()->Position();
    if (m_sentVoice == m_voice && std::memcmp(&position, &m_sentPosition, sizeof position) == 0) return;
    if (AudioSystem* s = System(false)) {
        s->Device().SetPosition(m_voice, position);
        m_sentVoice = m_voice;
        m_sentPosition = position;
    }
}

}  // namespace engine
