#include "game/rings/Ring.h"
#include "framework/calyx/X.h"
