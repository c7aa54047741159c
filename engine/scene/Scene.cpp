#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* object) {
    if (std::find(m_roots.begin(), m_roots.end(), object) == m_roots.end()) m_roots.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    auto it = std::find(m_roots.begin(), m_roots.end(), object);
    if (it != m_roots.end()) m_roots.erase(it);
}

}  // namespace engine
