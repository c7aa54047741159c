#pragma once
// `duskmere`: until the menus exist, the match of the profile's next playable level in a
// window. `duskmere --level N`: that level's match in a window, played with the mouse, touch and
// game controllers, or watched while a bot plays; and `--screenshot FILE --frames F`: the
// same match on the fixed clock without a window, frame F written as a PNG.

#include <iosfwd>

#include "app/Options.h"

namespace duskmere::app {

// Exit code: 0 done, 1 the content, the window or the file failed, 2 bad usage.
int RunWindowMatch(const Options& o, std::ostream& out, std::ostream& err);
int RunGameWindow(const Options& o, std::ostream& out, std::ostream& err);
int RunScreenshotMatch(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace duskmere::app
