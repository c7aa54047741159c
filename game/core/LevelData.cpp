#include "game/core/LevelData.h"

#include <algorithm>

namespace duskmere {

namespace {

void AppendDistinct(std::vector<eEnemyType>& used, const std::vector<LevelSpawnData>& spawns) {
    for (const auto& spawn : spawns) {
        eEnemyType e = spawn.Enemy();
        if (e == eEnemyType::INVALID || e == eEnemyType::COUNT) continue;
        if (std::find(used.begin(), used.end(), e) == used.end()) used.push_back(e);
    }
}

}  // namespace

std::vector<eEnemyType> LevelWaveData::EnemiesUsed() const {
    std::vector<eEnemyType> used;
    used.reserve(kEnemyTypeCount);
    AppendDistinct(used, m_akSpawns);
    return used;
}

std::vector<eEnemyType> LevelData::EnemiesUsed() const {
    std::vector<eEnemyType> used;
    used.reserve(kEnemyTypeCount);
    for (const auto& wave : m_akWaves) AppendDistinct(used, wave.Spawns());
    return used;
}

int LevelData::EnemyCount(eEnemyType eEnemy) const {
    switch (eEnemy) {
        // Split parts share the whole boss's pool: 10 sizes it for the parts in flight.
        case eEnemyType::SplitBoss: return 10;
        case eEnemyType::GhostBoss:
        case eEnemyType::GeneratorBoss:
        case eEnemyType::InhibitorBoss:
        case eEnemyType::DestroyerBoss:
        case eEnemyType::HeavyFootBoss: return 1;
        default: return StandardEnemyCount(eEnemy);
    }
}

int LevelData::StandardEnemyCount(eEnemyType eEnemy) const {
    int count = 0;
    for (const auto& wave : m_akWaves)
        for (const auto& spawn : wave.Spawns())
            if (spawn.Enemy() == eEnemy) ++count;
    return count;
}

int LevelData::TotalSlots() const {
    int total = 0;
    for (const auto& circle : m_akCircleSlots) total += static_cast<int>(circle.Slots().size());
    return total;
}

}  // namespace duskmere
