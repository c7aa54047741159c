#include "backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "backends/sdl/SdlSystem.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr int kFrameBytes = 4;  // 16-bit stereo, the format the mixer is opened with

float ParseFloat(const std::string& s, float fallback) {
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    return (end && *end == '\0' && std::isfinite(v)) ? v : fallback;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(std::string contentDirectory) : m_contentDir(std::move(contentDirectory)) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    for (auto& [id, v] : m_voices) Release(v);
    for (auto& [path, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

bool SdlAudioDevice::Open() {
    if (m_openTried) return m_open;
    m_openTried = true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("SdlAudioDevice - Open(). No audio ({}); the game carries on silently", SdlError());
        return false;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning("SdlAudioDevice - Open(). No audio device ({}); the game carries on silently", SdlError());
        return false;
    }
    Mix_QuerySpec(&m_frequency, &m_format, &m_outChannels);
    Mix_AllocateChannels(kChannels);
    m_channelOwner.assign(kChannels, kNoVoice);
    m_open = true;
    return true;
}

Mix_Chunk* SdlAudioDevice::Load(const AudioClip& clip) {
    const std::string& path = clip.ResourcePath();
    if (auto it = m_chunks.find(path); it != m_chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (path.rfind("synth:", 0) == 0) {
        c = Synthesise(path, clip.Length());
    } else if (!path.empty()) {
        std::string file = (path[0] == '/' || m_contentDir.empty()) ? path : m_contentDir + "/" + path;
        c = Mix_LoadWAV(file.c_str());
        if (!c) Log::Warning("SdlAudioDevice - Load(). Can't load {} for clip \"{}\": {}", file, clip.Name(), SdlError());
    } else {
        Log::Warning("SdlAudioDevice - Load(). Clip \"{}\" has no sound to play", clip.Name());
    }
    m_chunks[path] = c;  // a failure is remembered too, so it is reported once
    return c;
}

Mix_Chunk* SdlAudioDevice::Synthesise(const std::string& recipe, float seconds) {
    // synth:<wave>:<frequency>:<volume>
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= recipe.size(); ++i) {
        if (i == recipe.size() || recipe[i] == ':') {
            parts.push_back(recipe.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() != 4) {
        Log::Warning("SdlAudioDevice - Synthesise(). Bad synthesis \"{}\"", recipe);
        return nullptr;
    }
    const std::string& wave = parts[1];
    float freq = std::clamp(ParseFloat(parts[2], 440.0f), 1.0f, 20000.0f);
    float volume = std::clamp(ParseFloat(parts[3], 0.5f), 0.0f, 1.0f);
    int frames = std::max(1, static_cast<int>(std::lround(std::clamp(seconds, 0.01f, 600.0f) * m_frequency)));
    std::vector<Uint8>& buffer = m_synthBuffers[recipe];
    buffer.assign(static_cast<std::size_t>(frames) * kFrameBytes, 0);
    auto* out = reinterpret_cast<std::int16_t*>(buffer.data());
    std::uint32_t noise = 0x12345678u;  // fixed seed: the same clip every run
    float attack = std::min(0.005f * m_frequency, frames * 0.1f);
    float release = std::min(0.02f * m_frequency, frames * 0.3f);
    for (int i = 0; i < frames; ++i) {
        float phase = std::fmod(static_cast<float>(i) * freq / static_cast<float>(m_frequency), 1.0f);
        float s;
        if (wave == "square") s = phase < 0.5f ? 1.0f : -1.0f;
        else if (wave == "triangle") s = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        else if (wave == "saw") s = 2.0f * phase - 1.0f;
        else if (wave == "noise") {
            noise = noise * 1664525u + 1013904223u;
            s = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        } else s = std::sin(2.0f * kPi * phase);
        // Short fades at both ends keep the clip from clicking.
        float env = 1.0f;
        if (i < attack) env = static_cast<float>(i) / attack;
        if (frames - i < release) env = std::min(env, static_cast<float>(frames - i) / release);
        auto v = static_cast<std::int16_t>(std::lround(s * env * volume * 0.8f * 32767.0f));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
    return Mix_QuickLoad_RAW(buffer.data(), static_cast<Uint32>(buffer.size()));
}

void SdlAudioDevice::Gains(const VoiceSettings& s, Vector3 listener, float& left, float& right) {
    float v = std::clamp(s.volume, 0.0f, 1.0f);
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    left = right = v;
    if (blend <= 0) return;
    Vector3 d = s.position - listener;
    float dist = d.Magnitude();
    float minD = std::max(s.minDistance, 1e-3f), maxD = std::max(s.maxDistance, minD);
    // Inverse-distance roll-off inside the range, silence beyond it.
    float att = dist <= minD ? 1.0f : dist >= maxD ? 0.0f : minD / dist;
    float pan = dist > 1e-4f ? std::clamp(d.x / dist, -1.0f, 1.0f) : 0.0f;
    float l3 = v * att * std::min(1.0f, 1.0f - pan * 0.6f);
    float r3 = v * att * std::min(1.0f, 1.0f + pan * 0.6f);
    left = v + (l3 - v) * blend;
    right = v + (r3 - v) * blend;
}

void SdlAudioDevice::Apply(const Voice& v) {
    float l, r;
    Gains(v.settings, m_listener, l, r);
    Mix_Volume(v.channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * m_master)));
    Mix_SetPanning(v.channel, static_cast<Uint8>(std::lround(l * 255)), static_cast<Uint8>(std::lround(r * 255)));
}

void SdlAudioDevice::Release(Voice& v) {
    if (v.owned) Mix_FreeChunk(v.owned);
    if (v.ownedBuffer) SDL_free(v.ownedBuffer);
    v.owned = nullptr;
    v.ownedBuffer = nullptr;
}

void SdlAudioDevice::Sweep() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = it->second;
        bool alive = v.channel >= 0 && m_channelOwner[static_cast<std::size_t>(v.channel)] == it->first &&
                     Mix_Playing(v.channel);
        if (alive) {
            ++it;
            continue;
        }
        if (v.channel >= 0 && m_channelOwner[static_cast<std::size_t>(v.channel)] == it->first)
            m_channelOwner[static_cast<std::size_t>(v.channel)] = kNoVoice;
        Release(v);
        it = m_voices.erase(it);
    }
}

bool SdlAudioDevice::Play(VoiceId id, Voice& v, float offsetSeconds) {
    Release(v);
    float pitch = std::clamp(v.settings.pitch, 0.1f, 4.0f);
    Uint32 frames = v.base->alen / kFrameBytes;
    auto first = static_cast<Uint32>(std::clamp(offsetSeconds, 0.0f, 1e6f) * m_frequency);
    if (first >= frames) first = 0;
    Mix_Chunk* chunk = v.base;
    if (std::fabs(pitch - 1.0f) > 1e-3f) {
        // Resample (linear) from the offset: pitch p plays p source frames per output frame.
        auto outFrames = static_cast<Uint32>((frames - first) / pitch);
        if (outFrames == 0) return false;
        v.ownedBuffer = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(outFrames) * kFrameBytes));
        if (!v.ownedBuffer) return false;
        const auto* src = reinterpret_cast<const std::int16_t*>(v.base->abuf);
        auto* dst = reinterpret_cast<std::int16_t*>(v.ownedBuffer);
        for (Uint32 i = 0; i < outFrames; ++i) {
            double pos = first + i * static_cast<double>(pitch);
            auto a = static_cast<Uint32>(pos);
            Uint32 b = std::min(a + 1, frames - 1);
            auto t = static_cast<float>(pos - a);
            for (int c = 0; c < 2; ++c)
                dst[2 * i + c] = static_cast<std::int16_t>(src[2 * a + c] + (src[2 * b + c] - src[2 * a + c]) * t);
        }
        v.owned = Mix_QuickLoad_RAW(v.ownedBuffer, outFrames * kFrameBytes);
        chunk = v.owned;
    } else if (first > 0) {
        v.owned = Mix_QuickLoad_RAW(v.base->abuf + first * kFrameBytes, (frames - first) * kFrameBytes);
        chunk = v.owned;
    }
    if (!chunk) return false;
    chunk->volume = MIX_MAX_VOLUME;
    int channel = Mix_PlayChannel(v.channel, chunk, v.settings.loop ? -1 : 0);
    if (channel < 0) return false;
    v.channel = channel;
    m_channelOwner[static_cast<std::size_t>(channel)] = id;
    Apply(v);
    return true;
}

VoiceId SdlAudioDevice::Start(const AudioClip& clip, const VoiceSettings& settings) {
    if (!m_open) return kNoVoice;
    Sweep();
    Mix_Chunk* base = Load(clip);
    if (!base) return kNoVoice;
    VoiceId id = m_next++;
    if (m_next == kNoVoice) m_next = 1;
    Voice v;
    v.base = base;
    v.settings = settings;
    if (!Play(id, v, settings.startTime)) {
        // Every channel is busy: this sound is dropped, the source keeps its time.
        Release(v);
        return kNoVoice;
    }
    m_voices[id] = v;
    return id;
}

SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return nullptr;
    Voice& v = it->second;
    if (v.channel < 0 || m_channelOwner[static_cast<std::size_t>(v.channel)] != id) return nullptr;
    return &v;
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId id) const {
    return const_cast<SdlAudioDevice*>(this)->Find(id);
}

void SdlAudioDevice::Stop(VoiceId id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    if (v.channel >= 0 && m_channelOwner[static_cast<std::size_t>(v.channel)] == id) {
        Mix_HaltChannel(v.channel);
        m_channelOwner[static_cast<std::size_t>(v.channel)] = kNoVoice;
    }
    Release(v);
    m_voices.erase(it);
}

void SdlAudioDevice::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
}

void SdlAudioDevice::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->settings.volume = volume;
        Apply(*v);
    }
}

void SdlAudioDevice::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->settings.pitch = pitch;  // heard from the next start or seek
}

void SdlAudioDevice::SetPosition(VoiceId id, Vector3 position) {
    if (Voice* v = Find(id)) {
        v->settings.position = position;
        Apply(*v);
    }
}

void SdlAudioDevice::Seek(VoiceId id, float seconds) {
    Voice* v = Find(id);
    if (!v) return;
    bool paused = Mix_Paused(v->channel) != 0;
    Mix_HaltChannel(v->channel);
    if (!Play(id, *v, seconds)) {
        Stop(id);
        return;
    }
    if (paused) Mix_Pause(v->channel);
}

void SdlAudioDevice::SetListener(Vector3 position) {
    m_listener = position;
    for (auto& [id, v] : m_voices)
        if (Find(id) && v.settings.spatialBlend > 0) Apply(v);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    m_master = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [id, v] : m_voices)
        if (Find(id)) Apply(v);
}

bool SdlAudioDevice::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && Mix_Playing(v->channel);
}

int SdlAudioDevice::PlayingVoices() const {
    int n = 0;
    for (const auto& [id, v] : m_voices)
        if (IsPlaying(id)) ++n;
    return n;
}

}  // namespace engine::sdl
