#include "engine/render/CameraRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

CameraRegistry* CameraRegistry::Find(Engine& engine) { return engine.Services().Find<CameraRegistry>(); }

CameraRegistry& CameraRegistry::Of(Engine& engine) { return engine.Services().Get<CameraRegistry>(); }

void CameraRegistry::Add(Camera& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) m_cameras.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    auto it = std::find(m_cameras.begin(), m_cameras.end(), &camera);
    if (it != m_cameras.end()) m_cameras.erase(it);
}

}  // namespace engine
