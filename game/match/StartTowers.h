#pragma once
// The towers a match offers when the player presses play without changing the start
// screen's picks: the level's imposed kinds, then as many free picks as the level allows,
// filled with the player's unlocked kinds in ascending order that are not already there.

#include <vector>

#include "game/core/LevelData.h"
#include "game/core/TowerType.h"

namespace duskmere {

std::vector<eTowerType> DefaultStartTowers(const LevelData& kLevel, const std::vector<eTowerType>& aeUnlocked);

}  // namespace duskmere
