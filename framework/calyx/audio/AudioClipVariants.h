#pragma once
// A set of interchangeable clips; callers pass it where a single clip would do and the
// manager picks one.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace calyx {

enum class eVariantsSelection : std::int32_t { Random = 0, RoundRobin = 1, COUNT = 2 };

struct AudioClipVariants {
    eVariantsSelection m_eVariantsSelection = eVariantsSelection::Random;
    std::vector<engine::AudioClipPtr> m_akVariants;
    std::int32_t m_iLastClip = 0;

    // RoundRobin: the clip at m_iLastClip, then advance (wrapping). Otherwise a uniformly
    // random clip, remembered in m_iLastClip. Null when there are no clips.
    engine::AudioClipPtr GetClip(engine::Random& kRandom);
};

}  // namespace calyx
