#include "duskmere/BuildConfig.h"
#include "backends/sdl/Window.h"
#include "game/boot/RegisterGame.h"
