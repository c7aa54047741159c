#pragma once
// Shoots the nearest enemy like the plain tower; the blast and its falloff belong to the
// missile projectile it carries.

#include "game/towers/BaseTower.h"

namespace duskmere {

class MissileTower : public BaseTower {};

}  // namespace duskmere
