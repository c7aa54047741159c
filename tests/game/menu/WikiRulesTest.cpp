// Which wiki entry a move lands on: the nearest unlocked one, never a locked one.

#include <gtest/gtest.h>

#include <vector>

#include "game/menu/Wiki.h"

namespace duskmere {
namespace {

TEST(WikiRules, MovesSkipLockedEntriesAndStopAtTheLastUnlocked) {
    const std::vector<bool> u = {false, true, false, false, true, true, false};
    struct Case {
        int from, dir, expected;
    };
    for (const Case& c : std::vector<Case>{{-1, +1, 1}, {1, +1, 4}, {4, +1, 5}, {5, +1, -1}, {5, -1, 4}, {4, -1, 1},
                                           {1, -1, -1}, {7, -1, 5}}) {
        EXPECT_EQ(Wiki::NearestUnlocked(u, c.from, c.dir), c.expected) << "from " << c.from << " dir " << c.dir;
    }
    EXPECT_EQ(Wiki::NearestUnlocked({false, false}, -1, +1), -1) << "nothing met yet: nothing selected";
}

}  // namespace
}  // namespace duskmere
