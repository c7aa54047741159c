/*
 * Defines the six compass sectors and their conversion to and from names. The name table follows
 * the order of the enumerators from 0, so both must change together. COUNT has to stay last to
 * equal 6, and NONE is not an index.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// Compass sector of a spawn point; 0-5 index the warning arrays.
enum class SpawnAnticipationCardinal : std::int32_t {
    NONE = -1,
    North_West = 0,
    West,
    South_West,
    South_East,
    East,
    North_East,
    COUNT
};

inline constexpr std::array<std::string_view, 6> kSpawnAnticipationCardinalNames = {
    "North_West", "West", "South_West", "South_East", "East", "North_East"};

constexpr std::string_view ToString(SpawnAnticipationCardinal e) { return EnumName(kSpawnAnticipationCardinalNames, e); }
constexpr std::optional<SpawnAnticipationCardinal> SpawnAnticipationCardinalFromName(std::string_view s) {
    return EnumFromName<SpawnAnticipationCardinal>(kSpawnAnticipationCardinalNames, s);
}

}  // namespace duskmere
