#pragma once
// Draw order of the match's world renderers, back to front. Gaps leave room for a layer
// between two without renumbering.

namespace duskmere::sorting {

constexpr int kRings = 0;
constexpr int kPaths = 1;
constexpr int kSlots = 2;
constexpr int kEnemies = 10;
constexpr int kTowers = 20;
constexpr int kProjectiles = 30;
constexpr int kEffects = 40;

}  // namespace duskmere::sorting
