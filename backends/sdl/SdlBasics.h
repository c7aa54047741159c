#pragma once
// Small helpers every part of the back end uses, the text module included.

#include <SDL.h>

#include <string>

#include "engine/math/Math.h"

namespace engine::sdl {

// SDL's last error as a string (never empty).
std::string SdlError();

SDL_Color ToSdlColor(Color c);

}  // namespace engine::sdl
