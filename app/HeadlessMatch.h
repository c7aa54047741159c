#pragma once
// `duskmere --headless --level N`: one match on the fixed clock without devices, started as
// the start screen would start it, played by a bot or a recorded input stream, summarised
// in one JSON line.

#include <iosfwd>
#include <memory>

#include "app/Options.h"
#include "game/bots/IBot.h"

namespace duskmere::app {

// What becomes of the match's engine once the summary is written. A process that ends right
// after the run may leave it to the system instead of destroying the scene object by object
// (sanitizer builds tear it down all the same, so their leak check sees everything).
enum class EngineAtEnd { TearDown, LeaveToProcessExit };

// Exit code: 0 the match ran (whatever its result), 1 the content or a file failed, 2 bad
// usage (level index, replay file). bot overrides --bot (tests script input this way).
int RunHeadlessMatch(const Options& o, std::ostream& out, std::ostream& err, std::unique_ptr<IBot> bot = nullptr,
                     EngineAtEnd atEnd = EngineAtEnd::TearDown);

}  // namespace duskmere::app
