#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// The popup kinds; a scene has at most one popup of each.
enum class ePopupType : std::int32_t {
    INVALID = -1,
    YES_NO = 0,
    CONFIRM = 1,
    WAIT = 2,
    PLUS_MINUS = 3,
    CONGRATULATION = 4,
    FUEL_STORE = 5,
    TOWER_STORE = 6,
    NEW_ENEMY = 7,
    NEW_TOWER = 8,
    POWERUP = 9,
    COMBO = 10,
    TOWER_WIKI = 11,
    ENEMY_WIKI = 12,
    SETTING = 13,
    COUNT = 14
};

inline constexpr int kPopupTypeCount = static_cast<int>(ePopupType::COUNT);

inline constexpr std::array<std::string_view, kPopupTypeCount> kPopupTypeNames = {
    "YES_NO",  "CONFIRM", "WAIT",       "PLUS_MINUS", "CONGRATULATION", "FUEL_STORE", "TOWER_STORE",
    "NEW_ENEMY", "NEW_TOWER", "POWERUP", "COMBO",      "TOWER_WIKI",     "ENEMY_WIKI", "SETTING"};

constexpr std::string_view ToString(ePopupType e) { return EnumName(kPopupTypeNames, e); }

}  // namespace duskmere
