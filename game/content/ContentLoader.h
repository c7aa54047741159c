#pragma once
// Loads and validates the whole content directory (see content/README.md for the layout
// and formats). Every problem is collected, none stops the load early, and nothing is
// defaulted that the files must say.

#include <filesystem>
#include <string>

#include "game/content/ContentLibrary.h"

namespace duskmere {

class ContentLoader {
public:
    // The tables when every file is valid; otherwise no tables and the full error list.
    // Error file names are relative to sContentDir ("levels/level_02.json").
    static ContentLoadResult Load(const std::filesystem::path& sContentDir);
};

}  // namespace duskmere
