#pragma once
// Keeping a world rotation under a turning parent (a ring carrying slots, towers, enemies and
// Bodrin, whose sprites stay upright).

#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace duskmere {

// Sets a transform's world rotation, redoing the sum only when the parent turned, the wanted
// rotation changed or someone else turned the transform: otherwise the result would be the
// local rotation it already has.
class WorldRotationKeeper {
public:
    void Apply(engine::Transform& t, const engine::Quaternion& world) {
        const engine::Transform* parent = t.Parent();
        const engine::Quaternion parentRotation = parent ? parent->Rotation() : engine::Quaternion::Identity();
        if (m_valid && m_of == &t && m_hadParent == (parent != nullptr) && Same(parentRotation, m_parent) &&
            Same(world, m_world) && Same(t.LocalRotation(), m_local))
            return;
        t.SetRotation(world);
        m_of = &t;
        m_hadParent = parent != nullptr;
        m_parent = parentRotation;
        m_world = world;
        m_local = t.LocalRotation();
        m_valid = true;
    }

private:
    static bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    const engine::Transform* m_of = nullptr;
    engine::Quaternion m_parent, m_world, m_local;
    bool m_hadParent = false;
    bool m_valid = false;
};

// Keeps its object's world rotation at none after everything has moved this frame, so
// sprites carried by a turning ring (Bodrin, enemies on its paths) stay upright.
class KeepUpright : public engine::Component {
protected:
    void OnLateFrame() override { m_keeper.Apply(*GetTransform(), engine::Quaternion::Identity()); }

private:
    WorldRotationKeeper m_keeper;
};

}  // namespace duskmere
