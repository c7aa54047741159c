#pragma once
#include <vector>
#include "game/towers/TowerType.h"
