#pragma once
// Parsed command line of the duskmere executable.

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
};

struct Options {
    Command command = Command::Game;
    std::optional<std::string> dataDir;     // --data-dir
    std::optional<std::string> contentDir;  // --content-dir
};

struct ParseResult {
    std::optional<Options> options;  // set on success
    std::string error;               // the usage error otherwise
};

ParseResult ParseArguments(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

}  // namespace duskmere::app
