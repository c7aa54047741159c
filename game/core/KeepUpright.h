#pragma once
// Keeping a world rotation under a turning parent (a ring carrying slots, towers, enemies and
// Bodrin, whose sprites stay upright).

#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace duskmere {

// Sets a transform's world rotation, redoing the sum only when the wanted rotation changed or
// the transform's turn count moved (the parent or an ancestor turned, someone else turned the
// transform, or it changed parent): otherwise the result would be the local rotation it
// already has.
class WorldRotationKeeper {
public:
    void Apply(engine::Transform& t, const engine::Quaternion& world) {
        if (m_of == &t && m_turn == t.TurnSerial() && Same(world, m_world)) return;
        // SetRotation reads the parent's world rotation, so the chain above is current when
        // the count is taken.
        t.SetRotation(world);
        m_of = &t;
        m_turn = t.TurnSerial();
        m_world = world;
    }

private:
    static bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    const engine::Transform* m_of = nullptr;
    std::uint64_t m_turn = 0;
    engine::Quaternion m_world;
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
