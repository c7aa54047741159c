// Linked into every test executable: tests run without a display or sound card unless the
// caller chose drivers, however they are started (ctest, an IDE, by hand).

#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
} const g_headless;

}  // namespace
