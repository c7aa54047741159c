#pragma once
#include "game/core/Kinds.h"
