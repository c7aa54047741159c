#pragma once
// The widest value a designer would ever give each kind of number in the content. They sit
// far outside what the shipped files use (the boards reach 7.6 units from the centre, a
// level's waves last about five minutes) and only keep out values that would make a level
// build without end or a match that never finishes. content/README.md lists them; change
// both together.

#include <cstddef>
#include <string_view>

namespace duskmere::content_bounds {

struct Bound {
    double min;
    double max;
    std::string_view unit;  // shown after the limit in the message
};

// Board geometry, in world units.
inline constexpr Bound kCoordinate{-50, 50, "world units"};   // x and y of any point
inline constexpr Bound kRingRadius{0, 40, "world units"};     // rings and slots
inline constexpr Bound kPathLength{0, 200, "world units"};    // one waypoint list, end to end
inline constexpr Bound kAngle{-360, 360, "degrees"};          // a slot's angle
inline constexpr Bound kSnapAngle{1, 360, "degrees"};         // the ring turns in whole degrees
// Reach of towers and enemies: shot range, chain and buff distance, blast radius, beam width.
inline constexpr Bound kDistance{0, 50, "world units"};

// Speeds. A walker slower than this would keep a match open for hours.
inline constexpr Bound kEnemySpeed{0.01, 20, "world units/s"};
inline constexpr Bound kSpeed{0, 100, "world units/s"};       // projectiles, particles
inline constexpr Bound kFrequency{0.01, 60, "per second"};    // shots, leader launches

// Time: no delay or duration beyond an hour (a spawn held back for a whole match is
// written as 1000 s).
inline constexpr Bound kDuration{0, 3600, "s"};
inline constexpr Bound kWaveDelay{-3600, 3600, "s"};          // 0 or less starts at once

// The player's stock and the enemies' strength.
inline constexpr Bound kLives{1, 1000, "lives"};
inline constexpr Bound kEnemyDamage{-1, 1000, "lives"};        // -1: every life
inline constexpr Bound kMoney{0, 1'000'000, "coins"};         // money, costs, rewards, bonus coins
inline constexpr Bound kMoneyPerSecond{0, 10'000, "coins/s"};
inline constexpr Bound kStrength{0, 1'000'000, ""};           // enemy life and armour, tower damage
inline constexpr Bound kFactor{0, 100, ""};                   // buff and flying-damage factors

// Particle looks.
inline constexpr Bound kParticleSize{0, 10, "world units"};   // particle size and start box
inline constexpr Bound kParticleRate{0, 1000, "per second"};
inline constexpr Bound kParticleCount{0, 1000, "particles"};  // burst and pool size
inline constexpr Bound kSortingOrder{-1000, 1000, ""};

// The art manifest: sprite sizes (pixels) and pivots, and pixels per world unit.
inline constexpr Bound kArtPair{-100'000, 100'000, ""};
inline constexpr Bound kPixelsPerUnit{1e-3, 100'000, ""};

// How many entries a list may hold.
inline constexpr std::size_t kMaxPoints = 500;        // waypoints of one list
inline constexpr std::size_t kMaxSlots = 64;          // slots of one ring
inline constexpr std::size_t kMaxPathElements = 16;   // path elements of one ring, ghost and generator paths
inline constexpr std::size_t kMaxSpawnPoints = 32;
inline constexpr std::size_t kMaxSplitLandings = 63;  // a split tree five splits deep
inline constexpr std::size_t kMaxTowerLevels = 16;
inline constexpr std::size_t kMaxWaves = 100;
inline constexpr std::size_t kMaxSpawnsPerWave = 1000;
inline constexpr std::size_t kMaxSpecialElements = 100;
inline constexpr Bound kChainLength{0, 100, "enemies"};

}  // namespace duskmere::content_bounds
