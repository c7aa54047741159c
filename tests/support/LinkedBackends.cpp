// Linked into the test and bench executables that run the app in process: they link the SDL
// back end in, so the app uses it directly instead of loading the modules beside the game.

#include "app/BackendModules.h"

namespace {

struct LinkedBackends {
    LinkedBackends() {
        duskmere::app::UseLinkedBackends(duskmere_desktop_backend(engine::sdl::kBackendInterfaceVersion),
                                         duskmere_text_backend(engine::sdl::kBackendInterfaceVersion));
    }
} const g_linkedBackends;

}  // namespace
