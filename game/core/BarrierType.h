#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// Barrier kinds; the value indexes the barrier templates and pools.
enum class eBarrierType : std::int32_t { INVALID = -1, LASER = 0, ICE = 1, COUNT };

inline constexpr int kBarrierTypeCount = static_cast<int>(eBarrierType::COUNT);

inline constexpr std::array<std::string_view, kBarrierTypeCount> kBarrierTypeNames = {"LASER", "ICE"};

constexpr std::string_view ToString(eBarrierType e) { return EnumName(kBarrierTypeNames, e); }

}  // namespace duskmere
