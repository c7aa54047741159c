#include "game/rings/PathElement.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace duskmere {

const PathElement::TransformList& PathElement::GetPath() {
    if (m_atPathObj_Alternative.empty()) return m_atPathObj;
    // Rounded half to even, so 0.5 keeps the main list.
    float r = std::nearbyint(GetEngine().Random().Value());
    return r >= 1.0f ? m_atPathObj_Alternative : m_atPathObj;
}

const PathElement::TransformList* PathElement::GetPathFromPoint(const engine::Transform* tPoint) const {
    if (!tPoint) return nullptr;
    for (const auto& t : m_atPathObj)
        if (t.Get() == tPoint) return &m_atPathObj;
    for (const auto& t : m_atPathObj_Alternative)
        if (t.Get() == tPoint) return &m_atPathObj_Alternative;
    return nullptr;
}

int PathElement::GetIndexOfPathFromPoint(const engine::Transform* tPoint) const {
    if (!tPoint) return 0;
    for (std::size_t i = 0; i < m_atPathObj.size(); ++i)
        if (m_atPathObj[i].Get() == tPoint) return static_cast<int>(i);
    for (std::size_t i = 0; i < m_atPathObj_Alternative.size(); ++i)
        if (m_atPathObj_Alternative[i].Get() == tPoint) return static_cast<int>(i);
    return 0;
}

engine::Vector3 PathElement::FirstWaypointPosition() const {
    if (!m_atPathObj.empty())
        if (engine::Transform* t = m_atPathObj.front().Get()) return t->Position();
    return GetTransform()->Position();
}

}  // namespace duskmere
