#pragma once
// A fast reader for well-formed JSON documents: the game's content and localization are read
// at every start, and the general parser spent most of a headless start's content load. It gives the
// very document json::parse gives (same value kinds, numbers converted the same way, a
// repeated key keeps its last value) or nothing; on nothing the caller parses with
// json::parse, which then also words the error.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace calyx {

std::optional<nlohmann::json> QuickParseJson(std::string_view text);

}  // namespace calyx
