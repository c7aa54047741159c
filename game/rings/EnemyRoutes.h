#pragma once
// The routes a board lays out for bosses that do not walk the spawn paths: the ghost's
// interchangeable paths, the generator's paths walked in turn before it enters the rings,
// the inhibitor's path, and where each part of a split boss lands. The board builds the
// waypoint objects fixed in the world, so none of these routes turns with a ring.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace duskmere {

class EnemyRoutes : public engine::Component {
public:
    using Route = std::vector<engine::Ref<engine::Transform>>;
    // A split part lands on waypoint iPoint of the main path of element iPath of ring
    // iRing (an index into the ring array, inner ring first).
    struct Landing {
        int iRing = 0;
        int iPath = 0;
        int iPoint = 0;
    };

    std::vector<Route> m_akGhostPaths;
    std::vector<Route> m_akGeneratorPaths;
    Route m_kInhibitorPath;
    // Indexed by a part's node number in the split tree; entry 0 is the whole boss.
    std::vector<Landing> m_akSplitLandings;
};

}  // namespace duskmere
