#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// Tower kinds; the value indexes the tower table, the pools, the per-kind counters, the
// store's availability array and the profile's unlock flags.
enum class eTowerType : std::int32_t {
    INVALID = -1,
    Base = 0,
    Power,
    Bubble,
    Ice,
    Wave,
    Oil,
    Missile,
    Laser,
    Zapper,
    COUNT
};

inline constexpr int kTowerTypeCount = static_cast<int>(eTowerType::COUNT);

inline constexpr std::array<std::string_view, kTowerTypeCount> kTowerTypeNames = {
    "Base", "Power", "Bubble", "Ice", "Wave", "Oil", "Missile", "Laser", "Zapper"};

constexpr std::string_view ToString(eTowerType e) { return EnumName(kTowerTypeNames, e); }

// Kinds whose template carries a projectile that flies at the record's speed; the wave,
// laser and zapper hit without one.
constexpr bool HasProjectile(eTowerType e) {
    switch (e) {
        case eTowerType::Base:
        case eTowerType::Power:
        case eTowerType::Bubble:
        case eTowerType::Ice:
        case eTowerType::Oil:
        case eTowerType::Missile: return true;
        default: return false;
    }
}
constexpr std::optional<eTowerType> TowerTypeFromName(std::string_view s) {
    return EnumFromName<eTowerType>(kTowerTypeNames, s);
}

}  // namespace duskmere
