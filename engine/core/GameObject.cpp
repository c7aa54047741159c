#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kComponentRoom = 64 / sizeof(std::unique_ptr<Component>);

}  // namespace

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

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_transform.m_parent;
    const bool active = m_activeSelf && !m_destroying && (!parent || parent->m_gameObject->m_activeInHierarchy);
    // Unchanged: the children were in line with this value.
    if (active == m_activeInHierarchy) return;
    m_activeInHierarchy = active;
    for (Transform* child : m_transform.m_children) child->m_gameObject->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || m_destroying) return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    m_engine->SyncObject(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    c.m_transform = &m_transform;
    c.m_engine = m_engine;
    // One smallest block holds eight components: most objects never ask again.
    if (m_components.capacity() == 0) m_components.reserve(kComponentRoom);
    m_components.push_back(std::move(component));
    m_componentRevision = ++m_engine->m_componentSerial;
    ++m_engine->m_hierarchySerial;
    c.OnAttach();
    m_transform.TouchLayout();
    if (m_destroying) return;  // dies with the object, never created
    m_engine->SyncComponent(c);
}

}  // namespace engine
