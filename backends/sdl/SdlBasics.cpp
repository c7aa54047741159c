#include "backends/sdl/SdlBasics.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

std::string SdlError() {
    const char* e = SDL_GetError();
    return (e && *e) ? std::string(e) : std::string("unknown SDL error");
}

SDL_Color ToSdlColor(Color c) {
    auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

}  // namespace engine::sdl
