#pragma once
// The enabled cameras of one engine, in enable order. Like the physics world it is a
// component on a hidden object kept across scene loads ("[Cameras]"), made when the first
// camera is enabled, so each engine has its own list and nothing is global.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class Engine;

class CameraRegistry : public Component {
public:
    static constexpr const char* kObjectName = "[Cameras]";

    // Null while no camera was ever enabled in this engine.
    static CameraRegistry* Find(Engine& engine);
    static CameraRegistry& Of(Engine& engine);

    const std::vector<Camera*>& Cameras() const { return m_cameras; }

    void Add(Camera& camera);
    void Remove(Camera& camera);

protected:
    void OnDestroy() override { m_cameras.clear(); }

private:
    std::vector<Camera*> m_cameras;
};

}  // namespace engine
