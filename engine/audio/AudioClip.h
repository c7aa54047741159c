#pragma once
// A sound the sources can play: its name, its length and where a back end finds its
// samples. Shared by reference; clips come from the engine's AudioSystem by name.

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, std::string resourcePath = {})
        : m_name(std::move(name)), m_length(lengthSeconds > 0 ? lengthSeconds : 0),
          m_path(std::move(resourcePath)) {}

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }
    // File the back end loads ("sounds/ui/click.wav"); may be empty for synthesised clips.
    const std::string& ResourcePath() const { return m_path; }

private:
    std::string m_name;
    float m_length;
    std::string m_path;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
