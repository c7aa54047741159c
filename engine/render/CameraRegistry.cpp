#include "engine/render/CameraRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

CameraRegistry* CameraRegistry::Find(Engine& engine) {
    Scene* kept = engine.Scenes().KeptScene();
    if (!kept) return nullptr;
    for (GameObject* root : kept->RootObjects())
        if (root->Name() == kObjectName)
            if (auto* registry = root->GetComponent<CameraRegistry>(); registry && registry->IsAlive()) return registry;
    return nullptr;
}

CameraRegistry& CameraRegistry::Of(Engine& engine) {
    if (CameraRegistry* registry = Find(engine)) return *registry;
    GameObject* host = engine.CreateGameObject(kObjectName);
    engine.Scenes().DontDestroyOnLoad(host);
    return *host->AddComponent<CameraRegistry>();
}

void CameraRegistry::Add(Camera& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) m_cameras.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    auto it = std::find(m_cameras.begin(), m_cameras.end(), &camera);
    if (it != m_cameras.end()) m_cameras.erase(it);
}

}  // namespace engine
