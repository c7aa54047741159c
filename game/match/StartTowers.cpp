#include "game/match/StartTowers.h"

#include <algorithm>

namespace duskmere {

std::vector<eTowerType> DefaultStartTowers(const LevelData& kLevel, const std::vector<eTowerType>& aeUnlocked) {
    std::vector<eTowerType> aeRow = kLevel.Towers();
    int iPicks = kLevel.UserTowers();
    for (eTowerType eTower : aeUnlocked) {
        if (iPicks <= 0) break;
        if (std::find(aeRow.begin(), aeRow.end(), eTower) != aeRow.end()) continue;
        aeRow.push_back(eTower);
        --iPicks;
    }
    return aeRow;
}

}  // namespace duskmere
