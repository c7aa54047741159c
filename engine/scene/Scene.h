#pragma once
// One loaded scene: a name and its root objects, in the order they became roots.

#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneManager;

class Scene {
public:
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    const std::vector<GameObject*>& RootObjects() const { return m_roots; }
    int RootCount() const { return static_cast<int>(m_roots.size()); }

private:
    friend class SceneManager;
    friend class Engine;
    friend class Transform;

    // Room for the roots a match makes as it plays (projectiles in flight sit at the root).
    explicit Scene(std::string name) : m_name(std::move(name)) { m_roots.reserve(256); }
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string m_name;
    bool m_loaded = true;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
