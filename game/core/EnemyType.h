#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

namespace duskmere {

// Enemy kinds; the value indexes the enemy table, the pools and the profile's seen flags.
enum class eEnemyType : std::int32_t {
    INVALID = -1,
    HalfStep = 0,
    ShortStep,
    BigFoot,
    PigDog,
    HeavyFoot,
    PigBoar,
    TinyWings,
    AngryBird,
    SplitBoss,
    GhostBoss,
    LeaderIncreaseSpeed,
    LeaderIncreaseResistance,
    GeneratorBoss,
    Yak,
    BigYak,
    Mosquito,
    TigerMosquito,
    Misstep,
    Dynamo,
    InhibitorBoss,
    Parasol,
    DestroyerBoss,
    HeavyFootBoss,
    COUNT
};

inline constexpr int kEnemyTypeCount = static_cast<int>(eEnemyType::COUNT);

inline constexpr std::array<std::string_view, kEnemyTypeCount> kEnemyTypeNames = {
    "HalfStep",      "ShortStep", "BigFoot",  "PigDog",        "HeavyFoot",
    "PigBoar",       "TinyWings", "AngryBird", "SplitBoss",    "GhostBoss",
    "LeaderIncreaseSpeed", "LeaderIncreaseResistance", "GeneratorBoss", "Yak", "BigYak",
    "Mosquito",      "TigerMosquito", "Misstep", "Dynamo",     "InhibitorBoss",
    "Parasol",       "DestroyerBoss", "HeavyFootBoss"};

constexpr std::string_view ToString(eEnemyType e) { return EnumName(kEnemyTypeNames, e); }

// The bosses: they take every life at the centre and have pools of their own size.
constexpr bool IsBossKind(eEnemyType e) {
    switch (e) {
        case eEnemyType::SplitBoss:
        case eEnemyType::GhostBoss:
        case eEnemyType::GeneratorBoss:
        case eEnemyType::InhibitorBoss:
        case eEnemyType::DestroyerBoss:
        case eEnemyType::HeavyFootBoss: return true;
        default: return false;
    }
}
constexpr std::optional<eEnemyType> EnemyTypeFromName(std::string_view s) {
    return EnumFromName<eEnemyType>(kEnemyTypeNames, s);
}

}  // namespace duskmere
