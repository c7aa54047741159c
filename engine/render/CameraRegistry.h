#pragma once
// The enabled cameras of one engine, in enable order: an engine service, made when the
// first camera is enabled, so each engine has its own list and nothing is global.

#include <vector>


namespace engine {

class Camera;
class Engine;

class CameraRegistry {
public:
    // Null while no camera was ever enabled in this engine.
    static CameraRegistry* Find(Engine& engine);
    static CameraRegistry& Of(Engine& engine);

    const std::vector<Camera*>& Cameras() const { return m_cameras; }

    void Add(Camera& camera);
    void Remove(Camera& camera);

private:
    std::vector<Camera*> m_cameras;
};

}  // namespace engine
