#include "game/towers/TowerTargeting.h"

#include "engine/core/Transform.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"

namespace duskmere::targeting {

BaseEnemy* MostAdvanced(std::span<BaseEnemy* const> akEnemies) {
    BaseEnemy* kBest = nullptr;
    for (BaseEnemy* e : akEnemies) {
        // Strictly smaller, so the earlier spawned keeps a tie.
        if (e && (!kBest || e->DistanceToCenter() < kBest->DistanceToCenter())) kBest = e;
    }
    return kBest;
}

BaseEnemy* OilScan(std::span<BaseEnemy* const> akEnemies) {
    if (akEnemies.empty()) return nullptr;
    std::vector<BaseEnemy*> akCandidates;
    if (akEnemies[0] && !akEnemies[0]->IsFlying()) akCandidates.push_back(akEnemies[0]);
    for (std::size_t i = 1; i < akEnemies.size(); ++i) {
        BaseEnemy* e = akEnemies[i];
        if (!e) continue;
        // The scan ends here rather than passing over them.
        if (e->IsFlying() || e->EnemyType() == eEnemyType::InhibitorBoss) break;
        akCandidates.push_back(e);
    }
    return MostAdvanced(akCandidates);
}

std::vector<BaseEnemy*> Chain(const EnemyManager& kEnemies, BaseEnemy* kFirst, int iMaxLength,
                              float fLinkDistance) {
    std::vector<BaseEnemy*> akChain;
    BaseEnemy* e = kFirst;
    while (e && static_cast<int>(akChain.size()) < iMaxLength) {
        akChain.push_back(e);
        e = kEnemies.GetNearestEnemy(e->GetTransform()->Position(), fLinkDistance, akChain);
    }
    return akChain;
}

bool TakesFlyingMultiplier(const BaseEnemy& kEnemy) {
    return kEnemy.IsFlying() || kEnemy.EnemyType() == eEnemyType::InhibitorBoss;
}

}  // namespace duskmere::targeting
