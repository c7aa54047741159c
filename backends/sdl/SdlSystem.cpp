#include "backends/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

int g_users = 0;

}  // namespace

SdlSystem::SdlSystem(unsigned subsystems) {
    if (g_users++ == 0) {
        // Events and timers are always there; they need no device.
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            Log::Error("SdlSystem - Init(). SDL could not start: {}", SdlError());
        if (TTF_Init() != 0) Log::Error("SdlSystem - Init(). SDL_ttf could not start: {}", SdlError());
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Warning("SdlSystem - Init(). SDL_image has no PNG support: {}", SdlError());
        // The game is drawn at a fixed 60 frames; let the screen saver wait.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        // Touches reach the game as touches, not as a second, synthetic mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    }
    auto start = [&](unsigned flag, Uint32 sdlFlag, const char* what) {
        if (!(subsystems & flag)) return;
        if (SDL_InitSubSystem(sdlFlag) == 0) {
            m_started |= flag;
        } else {
            m_ok = false;
            Log::Warning("SdlSystem - Init(). No {}: {}", what, SdlError());
        }
    };
    start(kVideo, SDL_INIT_VIDEO, "video");
    start(kAudio, SDL_INIT_AUDIO, "audio");
    start(kControllers, SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC, "game controllers");
}

SdlSystem::~SdlSystem() {
    if (m_started & kControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    if (m_started & kAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_started & kVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (--g_users == 0) {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
}

}  // namespace engine::sdl

namespace engine::sdl {

bool ShowErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine::sdl
