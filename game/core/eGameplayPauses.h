#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// The single pause kind in force in a match; NONE while the match runs.
enum class eGameplayPauses : std::int32_t {
    NONE = 0,
    Pause = 1,     // the pause menu, or a popup holding the game
    Rotation = 2,  // a ring is being turned
    Tactic = 3,    // the tactical pause, or a tutorial step holding the game
};

inline constexpr std::array<std::string_view, 4> kGameplayPausesNames = {"NONE", "Pause", "Rotation", "Tactic"};

constexpr std::string_view ToString(eGameplayPauses e) { return EnumName(kGameplayPausesNames, e); }

}  // namespace duskmere
