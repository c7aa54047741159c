#pragma once
// A named object in a scene with a transform and a list of owned components.
// Made only by the engine (CreateGameObject, Instantiate, scene builders).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;
    // Objects are cut from the thread's recycled blocks (see Component).
    static void* operator new(std::size_t bytes) { return detail::AllocateBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { detail::FreeBlock(block, bytes); }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);  // 0-31, others are refused

    // The object's own flag, regardless of its parents.
    bool ActiveSelf() const { return m_activeSelf; }
    // The object and all its parents are active (and it is not being destroyed). Kept up to
    // date as flags and parents change: asked for by every hook dispatch and many routines.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform* GetTransform() { return &m_transform; }
    const Transform* GetTransform() const { return &m_transform; }
    Engine& GetEngine() const { return *m_engine; }
    Scene* GetScene() const { return m_scene; }
    // The template this object was built from; empty if none.
    const std::string& TemplatePath() const { return m_templatePath; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first. Inactive objects are skipped
    // (with their subtrees) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.m_children)
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &m_transform; t; t = t->Parent()) {
            const GameObject* go = t->GetGameObject();
            if (!includeInactive && !go->ActiveInHierarchy()) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    std::size_t ComponentCount() const { return m_components.size(); }
    // Changes whenever a component is added or removed; unique within the engine, so a value
    // seen on one object never reappears on another.
    std::uint64_t ComponentRevision() const { return m_componentRevision; }
    Component* GetComponentAt(std::size_t index) const {
        return index < m_components.size() ? m_components[index].get() : nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;

    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Brings ActiveInHierarchy of this object and its subtree in line after its own flag, its
    // destroying mark or its parent changed (every other object is in line already).
    void RefreshActiveInHierarchy();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : m_transform.m_children)
            child->GetGameObject()->CollectInChildren(out, includeInactive);
    }

    Engine* m_engine;
    Scene* m_scene = nullptr;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::string m_templatePath;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroying = false;
    bool m_pendingDestroy = false;
    std::size_t m_slot = 0;  // index in the engine's object table
    std::uint64_t m_walked = 0;  // the engine's walk count when SyncObject last walked it
    bool m_activeInHierarchy = true;
    Transform m_transform;
    // A final type is told by its exact type, without walking the class tree.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    // Its room comes from the recycled blocks too, taken whole at the first component.
    std::vector<std::unique_ptr<Component>, detail::BlockAllocator<std::unique_ptr<Component>>> m_components;
    std::uint64_t m_componentRevision = 0;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
