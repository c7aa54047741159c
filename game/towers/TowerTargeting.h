#pragma once
// Target rules shared by the tower kinds that aim at the most advanced enemy in range
// rather than the nearest one, and the zapper's chain. Lists are in spawn order, as the
// enemy manager's queries return them.

#include <span>
#include <vector>

namespace duskmere {

class BaseEnemy;
class EnemyManager;

namespace targeting {

// The enemy with the smallest route distance to the centre; the earliest spawned on ties.
BaseEnemy* MostAdvanced(std::span<BaseEnemy* const> akEnemies);

// The most advanced enemy that fnAvoid rejects not; when every one is rejected, the most
// advanced of all (an ice tower still fires at a crowd that is all frozen).
template <class F>
BaseEnemy* MostAdvancedPreferring(std::span<BaseEnemy* const> akEnemies, F&& fnAvoid) {
    std::vector<BaseEnemy*> akPreferred;
    for (BaseEnemy* e : akEnemies)
        if (!fnAvoid(*e)) akPreferred.push_back(e);
    return MostAdvanced(akPreferred.empty() ? akEnemies : std::span<BaseEnemy* const>(akPreferred));
}

// The oil drop's target: the first enemy counts only when it walks; after it the scan ends
// at the first flying enemy or inhibitor boss. Null when no enemy qualifies.
BaseEnemy* OilScan(std::span<BaseEnemy* const> akEnemies);

// The zapper's chain from kFirst: each link is the nearest living enemy strictly within
// fLinkDistance of the previous one that is not in the chain yet, up to iMaxLength enemies.
std::vector<BaseEnemy*> Chain(const EnemyManager& kEnemies, BaseEnemy* kFirst, int iMaxLength,
                              float fLinkDistance);

// Flying enemies and the inhibitor boss take the zapper's multiplier.
bool TakesFlyingMultiplier(const BaseEnemy& kEnemy);

}  // namespace targeting
}  // namespace duskmere
