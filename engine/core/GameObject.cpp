#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)), m_transform(*this), m_componentRevision(++engine.m_componentSerial) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject - SetLayer(). Layer {} of {} is outside 0-31", layer, m_name);
        return;
    }
    m_layer = layer;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->m_parent) {
        const GameObject* go = t->m_gameObject;
        if (!go->m_activeSelf || go->m_destroying) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || m_destroying) return;
    m_activeSelf = active;
    m_engine->SyncObject(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    c.m_transform = &m_transform;
    c.m_engine = m_engine;
    m_components.push_back(std::move(component));
    m_componentRevision = ++m_engine->m_componentSerial;
    ++m_engine->m_hierarchySerial;
    c.OnAttach();
    m_transform.TouchLayout();
    if (m_destroying) return;  // dies with the object, never created
    m_engine->SyncComponent(c);
}

}  // namespace engine
