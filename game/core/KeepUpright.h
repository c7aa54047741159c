#pragma once
// Keeps its object's world rotation at none after everything has moved this frame, so
// sprites carried by a turning ring (Bodrin, enemies on its paths) stay upright.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace duskmere {

class KeepUpright : public engine::Component {
protected:
    void OnLateFrame() override { GetTransform()->SetRotation(engine::Quaternion::Identity()); }
};

}  // namespace duskmere
