#pragma once
// Bosses: every spawn of one cries, and reaching Bodrin takes every life left.

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class BossEnemy : public BaseEnemy {
public:
    bool IsBoss() const override { return true; }
};

// A boss by size alone.
class HeavyFootBoss : public BossEnemy {};

}  // namespace duskmere
