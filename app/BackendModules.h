#pragma once
// The SDL back end's two modules, loaded from the executable's own folder the first time a
// run needs them: duskmere-sdl.so for a window or a screenshot, duskmere-text.so for the
// font headless runs measure with. Never looked for anywhere else: not in the working
// directory, not through an environment variable.

#include <string>

#include "backends/sdl/DesktopBackend.h"

namespace duskmere::app {

// The desktop back end, or null with `error` saying what is missing and where it was looked for.
const engine::sdl::IDesktopBackend* DesktopBackend(std::string& error);
const engine::sdl::ITextBackend* TextBackend(std::string& error);
// Whether the text module is there to be loaded, without loading it.
bool TextBackendPresent(std::string& error);

// A build that links the back end in (the tests, the benches) hands it over here; the
// modules are then never loaded. Null keeps loading them.
void UseLinkedBackends(const engine::sdl::IDesktopBackend* desktop, const engine::sdl::ITextBackend* text);

}  // namespace duskmere::app
