#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : m_engine(engine), m_kept(new Scene("DontDestroyOnLoad")) {
    // The engine starts with one empty, untitled scene so objects always have a home.
    m_loaded.emplace_back(new Scene(""));
    m_active = m_loaded.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    if (name.empty() || !builder) {
        Log::Error("SceneManager - Register(). A scene needs a name and a builder");
        return;
    }
    if (Has(name)) Log::Warning("SceneManager - Register(). Scene {} registered twice; the last one wins", name);
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Load(const std::string& name, LoadMode mode) {
    if (!Has(name)) {
        Log::Error("SceneManager - Load(). Unknown scene {}", name);
        return false;
    }
    LoadNow(name, mode);
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncLoad>(name);
    if (!Has(name)) {
        Log::Error("SceneManager - LoadAsync(). Unknown scene {}", name);
        op->m_done = true;
        op->m_failed = true;
        return op;
    }
    m_pending.push_back({name, mode, op});
    return op;
}

void SceneManager::ApplyPendingLoads() {
    if (m_pending.empty()) return;
    std::vector<PendingLoad> batch;
    batch.swap(m_pending);
    for (auto& p : batch) {
        if (Has(p.name)) {
            LoadNow(p.name, p.mode);
        } else {
            p.operation->m_failed = true;
        }
        p.operation->m_done = true;
    }
}

void SceneManager::LoadNow(const std::string& name, LoadMode mode) {
    Builder builder = m_builders[name];  // a builder may register scenes
    std::vector<std::unique_ptr<Scene>> old;
    if (mode == LoadMode::Single) old.swap(m_loaded);
    // The new scene is in place first, so objects made by destroy hooks land in it.
    m_loaded.emplace_back(new Scene(name));
    Scene* scene = m_loaded.back().get();
    if (mode == LoadMode::Single || !m_active) m_active = scene;
    for (auto& s : old) {
        DestroyScene(*s);
        s->m_loaded = false;
        m_unloaded.push_back(std::move(s));
    }

    m_engine.m_buildScenes.push_back(scene);
    m_engine.BeginBuild();
    builder(*scene);
    m_engine.m_buildScenes.pop_back();
    m_engine.EndBuild();
    if (scene->m_loaded) SceneLoaded.Raise(*scene);
}

void SceneManager::DestroyScene(Scene& scene) {
    // Destroy hooks may create objects in this scene: repeat until it is empty.
    for (int round = 0; round < 16 && !scene.m_roots.empty(); ++round) {
        std::vector<Ref<GameObject>> roots(scene.m_roots.begin(), scene.m_roots.end());
        for (auto& r : roots)
            if (GameObject* go = r.Get()) m_engine.DestroyObjectNow(*go);
    }
    scene.m_roots.clear();
}

bool SceneManager::Unload(const std::string& name) {
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s->m_name == name; });
    if (it == m_loaded.end()) {
        Log::Error("SceneManager - Unload(). Scene {} is not loaded", name);
        return false;
    }
    std::unique_ptr<Scene> scene = std::move(*it);
    m_loaded.erase(it);
    if (m_active == scene.get()) m_active = m_loaded.empty() ? nullptr : m_loaded.front().get();
    DestroyScene(*scene);
    scene->m_loaded = false;
    m_unloaded.push_back(std::move(scene));
    return true;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : m_loaded)
        if (s.get() == scene) {
            m_active = scene;
            return true;
        }
    Log::Error("SceneManager - SetActiveScene(). Scene {} is not loaded", scene ? scene->Name() : "(none)");
    return false;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return m_loaded[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : m_loaded)
        if (s->m_name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::DefaultScene() {
    if (m_active) return m_active;
    if (m_loaded.empty()) m_loaded.emplace_back(new Scene(""));
    m_active = m_loaded.front().get();
    return m_active;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* root = object->GetTransform()->Root()->GetGameObject();
    if (root->m_scene == m_kept.get()) return;
    if (root->m_scene) root->m_scene->RemoveRoot(root);
    m_kept->AddRoot(root);
    std::vector<Transform*> stack{root->GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject()->m_scene = m_kept.get();
        for (int i = 0; i < t->ChildCount(); ++i) stack.push_back(t->GetChild(i));
    }
}

void SceneManager::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    struct Walker {
        bool includeInactive;
        const std::function<bool(GameObject&)>& visit;
        bool operator()(GameObject& go) const {
            if (go.m_destroying || (!includeInactive && !go.ActiveSelf())) return true;
            if (!visit(go)) return false;
            Transform* t = go.GetTransform();
            for (int i = 0; i < t->ChildCount(); ++i)
                if (!(*this)(*t->GetChild(i)->GetGameObject())) return false;
            return true;
        }
    };
    Walker walk{includeInactive, visit};
    auto walkScene = [&](const Scene& s) {
        for (GameObject* root : s.m_roots)
            if (!walk(*root)) return false;
        return true;
    };
    for (auto& s : m_loaded)
        if (!walkScene(*s)) return;
    walkScene(*m_kept);
}

std::vector<GameObject*> SceneManager::FindByTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject& go) {
        if (go.Tag() == tag) out.push_back(&go);
        return true;
    });
    return out;
}

GameObject* SceneManager::FindByName(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (go.Name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

void SceneManager::Shutdown() {
    m_pending.clear();
    for (auto& s : m_loaded) DestroyScene(*s);
    DestroyScene(*m_kept);
}

}  // namespace engine
