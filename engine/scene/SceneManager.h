#pragma once
// Registered scene builders and the loaded scenes of one engine.
// A single load destroys every object of the loaded scenes except the kept ones
// (DontDestroyOnLoad); an additive load adds a scene beside them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/AsyncLoad.h"
#include "engine/scene/Scene.h"

namespace engine {

class Engine;

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool Has(const std::string& name) const { return m_builders.count(name) != 0; }

    // Loads at once. Unknown names log an error and change nothing (false).
    bool Load(const std::string& name, LoadMode mode = LoadMode::Single);
    // Applied at the start of a later frame; never null (an unknown name gives a failed, done load).
    std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    // Destroys the objects of the first loaded scene of that name.
    bool Unload(const std::string& name);

    Scene* ActiveScene() const { return m_active; }
    bool SetActiveScene(Scene* scene);
    // Loaded scenes, the kept-object scene excluded.
    int SceneCount() const { return static_cast<int>(m_loaded.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;
    // Keeps the object's whole hierarchy (its root) across single loads.
    void DontDestroyOnLoad(GameObject* object);
    Scene* KeptScene() const { return m_kept.get(); }

    // Raised after a scene was built and its objects created.
    Event<Scene&> SceneLoaded;

    // First component of type T across the loaded scenes (kept objects last), depth first.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](GameObject& go) {
            for (T* c : go.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    // Active objects with this tag.
    std::vector<GameObject*> FindByTag(const std::string& tag) const;
    // First active object of this name.
    GameObject* FindByName(const std::string& name) const;

    // Visits objects depth first while visit returns true; skips inactive subtrees unless asked.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

private:
    friend class Engine;
    friend class Transform;

    struct PendingLoad {
        std::string name;
        LoadMode mode;
        std::shared_ptr<AsyncLoad> operation;
    };

    void LoadNow(const std::string& name, LoadMode mode);
    void ApplyPendingLoads();
    void DestroyScene(Scene& scene);
    Scene* DefaultScene();
    void Shutdown();

    Engine& m_engine;
    std::map<std::string, Builder> m_builders;
    std::vector<std::unique_ptr<Scene>> m_loaded;
    std::unique_ptr<Scene> m_kept;
    std::vector<std::unique_ptr<Scene>> m_unloaded;  // kept until shutdown so stale Scene* stay readable
    Scene* m_active = nullptr;
    std::vector<PendingLoad> m_pending;
};

}  // namespace engine
