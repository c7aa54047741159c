#include <SDL.h>
#include "framework/calyx/X.h"
