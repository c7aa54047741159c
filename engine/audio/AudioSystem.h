#pragma once
// The audio state of one engine: the device voices go to, the clips by name and the
// listeners. An engine service, so every engine has its own; Of() finds or makes it.
// Sources and listeners hold a Ref to it and read it dead once it is gone.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Object.h"

namespace engine {

class AudioListener;
class Engine;

class AudioSystem : public Object {
public:
    AudioSystem() = default;
    ~AudioSystem() override { MarkDestroyed(); }

    // Made on first use.
    static AudioSystem& Of(Engine& engine);
    // Null when the engine has none (safe at shutdown).
    static AudioSystem* Find(Engine& engine);

    // The back end's device, or the built-in silent one. Not owned; set it before anything
    // plays (voices already started stay with the old device).
    IAudioDevice& Device() { return m_device ? *m_device : m_silent; }
    void SetDevice(IAudioDevice* device) { m_device = device; }
    SilentAudioDevice& Silent() { return m_silent; }

    // Registers (or replaces) a clip; the loader calls this once it knows the length.
    AudioClipPtr RegisterClip(std::string name, float lengthSeconds, std::string resourcePath = {});
    // Null (and a warning) for an unknown name.
    AudioClipPtr FindClip(const std::string& name) const;
    bool HasClip(const std::string& name) const { return m_clips.count(name) != 0; }

    // The listener that hears; the first enabled one while several are.
    AudioListener* ActiveListener() const;

private:
    friend class AudioListener;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    SilentAudioDevice m_silent;
    IAudioDevice* m_device = nullptr;
    std::map<std::string, AudioClipPtr> m_clips;
    std::vector<Ref<AudioListener>> m_listeners;  // in enable order
};

}  // namespace engine
