#pragma once
#include "engine/core/Ok.h"
#include "framework/calyx/X.h"
