/*
 * Lists the tutorials and gives each a printable name through a table that runs parallel to the
 * enum.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// The tutorials; the value indexes the profile's completion flags.
enum class eTutorial : std::int32_t {
    INVALID = -1,
    PlaceTower = 0,
    UpgradeTower = 1,
    TurnBattleground = 2,
    ActivateSlot = 3,
    // Follows the last tutorial, so it is 4; inserting a kind earlier would shift the indices of
    // stored flags.
    COUNT
};

inline constexpr int kTutorialCount = static_cast<int>(eTutorial::COUNT);

inline constexpr std::array<std::string_view, kTutorialCount> kTutorialNames = {
    "PlaceTower", "UpgradeTower", "TurnBattleground", "ActivateSlot"};

constexpr std::string_view ToString(eTutorial e) { return EnumName(kTutorialNames, e); }

}  // namespace duskmere
