#pragma once
// Names of the scenes the loaders pass between, and the tag of the persistent loader.

#include <string_view>

namespace calyx {

struct SceneNames {
    static constexpr std::string_view Boot = "Boot";
    static constexpr std::string_view Loading = "Loading";
    static constexpr std::string_view Game = "Game";  // kept beside the others; no loader uses it
    static constexpr std::string_view OneTimeLoading = "OneTimeLoading";
    static constexpr std::string_view Menu = "MenuLevel";
    static constexpr std::string_view GameLevel = "GameLevel";
};

struct TagNames {
    static constexpr std::string_view LevelLoader = "LevelLoader";
};

}  // namespace calyx
