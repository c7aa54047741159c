#pragma once
// A fast reader for well-formed JSON documents: the content is read at every start, and
// the general parser spends most of a headless start's content load on it. It gives the
// very document json::parse gives (same value kinds, numbers converted the same way, a
// repeated key keeps its last value) or nothing; on nothing the caller parses with
// json::parse, which then also words the error.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace duskmere {

std::optional<nlohmann::json> QuickParseJson(std::string_view text);

}  // namespace duskmere
