#pragma once
// The framework's scene-hand-over record, under the game's name for it.

#include "framework/calyx/boot/LoadingData.h"

namespace duskmere {
using LoadingData = calyx::LoadingData;
}  // namespace duskmere
