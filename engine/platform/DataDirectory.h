#pragma once
// The per-user directory the game keeps its files in. The command line's --data-dir sets
// an override; otherwise it follows the XDG base-directory rules.

#include <string>

namespace engine {

class DataDirectory {
public:
    // The override if one is set, else $XDG_DATA_HOME/duskmere, else ~/.local/share/duskmere.
    static std::string Path();
    // An empty path removes the override.
    static void SetOverride(std::string path);
    static bool HasOverride();
};

}  // namespace engine
