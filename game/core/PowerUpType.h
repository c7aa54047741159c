/*
 * Lists the power-up kinds and converts between a kind and its name through one shared name table.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

enum class ePowerUpType : std::int32_t {
    INVALID = -1,
    Rewind = 0,
    Freeze,
    Fart,
    GoodNight,
    Centrifuge,
    Upgrade,
    // Stays last so that it equals the number of real kinds, here 6; INVALID lies outside the
    // count.
    COUNT
};

inline constexpr int kPowerUpTypeCount = static_cast<int>(ePowerUpType::COUNT);

// Keep in the same order as the enum.
inline constexpr std::array<std::string_view, kPowerUpTypeCount> kPowerUpTypeNames = {
    "Rewind", "Freeze", "Fart", "GoodNight", "Centrifuge", "Upgrade"};

constexpr std::string_view ToString(ePowerUpType e) { return EnumName(kPowerUpTypeNames, e); }
constexpr std::optional<ePowerUpType> PowerUpTypeFromName(std::string_view s) {
    return EnumFromName<ePowerUpType>(kPowerUpTypeNames, s);
}

}  // namespace duskmere
