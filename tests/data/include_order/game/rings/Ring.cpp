#include "game/rings/Ring.h"
#include "game/core/Kinds.h"
#include "game/match/Match.h"
#include "app/Options.h"
