#pragma once
// The whole game from boot: the boot scene, the loading scenes, the menu and the matches
// chosen in it, in a window (duskmere), without one (duskmere --headless without --level)
// or as one frame of that flow (duskmere --screenshot FILE --frames F without --level).

#include <iosfwd>

#include "app/Options.h"

namespace duskmere::app {

int RunGameFlowWindow(const Options& o, std::ostream& out, std::ostream& err);
int RunGameFlowHeadless(const Options& o, std::ostream& out, std::ostream& err);
int RunGameFlowScreenshot(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace duskmere::app
