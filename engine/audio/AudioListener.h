#pragma once
// The ears of the scene: positional sounds are heard from here. One listener hears at a
// time; another enabled meanwhile waits (with a warning) until the first is disabled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSystem;

class AudioListener : public Component {
public:
    bool IsActiveListener() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    Ref<AudioSystem> m_system;
};

}  // namespace engine
