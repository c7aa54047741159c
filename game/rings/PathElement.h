#pragma once
// One waypoint list (with an optional second list from the same region) on a ring. The
// waypoints are transforms under the ring, so they turn with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace duskmere {

class PathElement : public engine::Component {
public:
    using TransformList = std::vector<engine::Ref<engine::Transform>>;

    // Main list, in walking order.
    const TransformList& Path() const { return m_atPathObj; }
    const TransformList& Alternative() const { return m_atPathObj_Alternative; }
    void SetPath(TransformList atPath) { m_atPathObj = std::move(atPath); }
    void SetAlternative(TransformList atPath) { m_atPathObj_Alternative = std::move(atPath); }

    // The list an enemy walks: the main one, or half the time the alternative when there is one.
    const TransformList& GetPath();
    // The list (main first) holding that waypoint, or null.
    const TransformList* GetPathFromPoint(const engine::Transform* tPoint) const;
    // Index of the waypoint in the main list, else in the alternative, else 0.
    int GetIndexOfPathFromPoint(const engine::Transform* tPoint) const;

    // World position of the first main waypoint; the object's own position without one.
    engine::Vector3 FirstWaypointPosition() const;

private:
    TransformList m_atPathObj;
    TransformList m_atPathObj_Alternative;
};

}  // namespace duskmere
