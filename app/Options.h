#pragma once
// Parsed command line of the duskmere executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duskmere::app {

enum class Command {
    Game,          // the game in a window
    Help,
    Version,
    ProfileShow,
    ProfileReset,
    ContentCheck,
    Headless,      // --headless --level N: one match without a window, a JSON summary
    Window,        // --level N: that level's match in the window
    Screenshot,    // --level N --screenshot FILE --frames F: frame F as a PNG, no window
    Simulate,      // simulate --levels A-B: many headless matches, a table per level
    GameHeadless,  // --headless without --level: the whole game from boot, no window
    GameScreenshot,  // --screenshot FILE --frames F without --level: a frame of the whole game
};

struct Options {
    Command command = Command::Game;
    std::optional<std::string> dataDir;     // --data-dir
    std::optional<std::string> contentDir;  // --content-dir
    bool verbose = false;                   // --verbose: debug lines too
    bool debugPanel = false;                // --debug-panel: the developer's panel in the window

    // --headless
    int level = 0;                      // --level N (0-based)
    std::uint64_t seed = 0;             // --seed S
    std::string bot = "idle";           // --bot NAME
    std::optional<std::string> replay;  // --replay FILE
    std::optional<std::string> record;  // --record FILE
    double maxMinutes = 30;             // --max-minutes M, of match time
    // --arrival-profile (simulate's children): the data folder's profile is replaced by that
    // of a player arriving at the level before the match loads it.
    bool arrivalProfile = false;

    // the window and screenshots
    std::optional<std::string> screenshot;  // --screenshot FILE
    int frames = 0;                         // --frames F (the window: quit after F; 0 = never)
    int width = 0, height = 0;              // --size WxH (0: remembered, or 1280x720 for shots)

    // simulate (also takes --bot, --max-minutes and --content-dir)
    int firstLevel = 0;  // --levels A-B, both included
    int lastLevel = 0;
    int seeds = 1;       // --seeds K: seeds 0 .. K-1 per level
    bool json = false;   // --json
};

struct ParseResult {
    std::optional<Options> options;  // set on success
    std::string error;               // the usage error otherwise
};

ParseResult ParseArguments(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

}  // namespace duskmere::app
