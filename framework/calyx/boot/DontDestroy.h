#pragma once
// Keeps its object (its whole hierarchy) across scene loads from its first frame on.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace calyx {

class DontDestroy : public engine::Component {
protected:
    void OnFirstFrame() override { GetEngine().Scenes().DontDestroyOnLoad(GetGameObject()); }
};

}  // namespace calyx
