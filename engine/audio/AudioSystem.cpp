#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem* AudioSystem::Find(Engine& engine) { return engine.Services().Find<AudioSystem>(); }

AudioSystem& AudioSystem::Of(Engine& engine) { return engine.Services().Get<AudioSystem>(); }

AudioClipPtr AudioSystem::RegisterClip(std::string name, float lengthSeconds, std::string resourcePath) {
    auto clip = std::make_shared<const AudioClip>(name, lengthSeconds, std::move(resourcePath));
    m_clips[std::move(name)] = clip;
    return clip;
}

AudioClipPtr AudioSystem::FindClip(const std::string& name) const {
    auto it = m_clips.find(name);
    if (it == m_clips.end()) {
        Log::Warning("AudioSystem - FindClip(). Unknown clip {}", name);
        return nullptr;
    }
    return it->second;
}

AudioListener* AudioSystem::ActiveListener() const {
    for (const auto& l : m_listeners)
        if (AudioListener* listener = l.Get()) return listener;
    return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
    std::erase_if(m_listeners, [](const Ref<AudioListener>& l) { return !l; });
    if (!m_listeners.empty())
        Log::Warning("AudioListener - OnEnable(). {} is not the only listener; {} keeps hearing",
                     listener.GetGameObject()->Name(), m_listeners.front()->GetGameObject()->Name());
    m_listeners.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(m_listeners, [&](const Ref<AudioListener>& l) { return !l || l.Raw() == &listener; });
}

// ---- listener ---------------------------------------------------------------------------

bool AudioListener::IsActiveListener() const {
    AudioSystem* s = m_system.Get();
    return s && s->ActiveListener() == this;
}

void AudioListener::OnEnable() {
    AudioSystem& s = AudioSystem::Of(GetEngine());
    m_system = &s;
    s.AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = m_system.Get()) s->RemoveListener(*this);
}

void AudioListener::OnLateFrame() {
    AudioSystem* s = m_system.Get();
    if (s && s->ActiveListener() == this) s->Device().SetListener(GetTransform()->Position());
}

}  // namespace engine
