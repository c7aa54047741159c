#include <gtest/gtest.h>

#include "game/core/LevelData.h"

namespace duskmere {
namespace {

using E = eEnemyType;

LevelWaveData Wave(std::vector<E> enemies) {
    std::vector<LevelSpawnData> spawns;
    for (E e : enemies) spawns.emplace_back(0, e, 1.0f);
    return LevelWaveData(1, 5.0f, std::move(spawns));
}

LevelData Level(std::vector<LevelWaveData> waves, std::vector<LevelCircleData> circles = {}) {
    return LevelData("Board", 10, static_cast<int>(circles.size()), 100, 1.0f, 0, {eTowerType::Base}, eTowerType::INVALID,
                     std::move(circles), std::move(waves));
}

TEST(LevelDataQueries, EnemiesUsedKeepsFirstAppearanceOrderAcrossWaves) {
    LevelData level = Level({Wave({E::BigFoot, E::HalfStep, E::BigFoot}), Wave({E::TinyWings, E::HalfStep, E::ShortStep})});
    EXPECT_EQ(level.EnemiesUsed(), (std::vector<E>{E::BigFoot, E::HalfStep, E::TinyWings, E::ShortStep}));
    EXPECT_EQ(level.Waves()[1].EnemiesUsed(), (std::vector<E>{E::TinyWings, E::HalfStep, E::ShortStep}));
}

TEST(LevelDataQueries, DefaultSpawnKindIsSkippedByEnemiesUsedButCounted) {
    // Spawn entries left at their default kind (-1) and a stray COUNT.
    LevelWaveData wave(1, 0.0f, {LevelSpawnData(), LevelSpawnData(0, E::HalfStep, 0.0f), LevelSpawnData(),
                                 LevelSpawnData(0, E::COUNT, 0.0f)});
    LevelData level = Level({wave});
    EXPECT_EQ(level.EnemiesUsed(), std::vector<E>{E::HalfStep});
    EXPECT_EQ(level.Waves()[0].EnemiesUsed(), std::vector<E>{E::HalfStep});
    EXPECT_EQ(level.StandardEnemyCount(E::INVALID), 2);
    EXPECT_EQ(level.EnemyCount(E::INVALID), 2);
}

TEST(LevelDataQueries, EnemyCountSizesBossPoolsByKind) {
    LevelData level = Level({Wave({E::GhostBoss, E::HalfStep, E::GhostBoss}), Wave({E::GhostBoss, E::SplitBoss, E::HalfStep}),
                             Wave({E::HalfStep})});
    struct Case {
        E kind;
        int count;
        int standard;
    };
    for (auto [kind, count, standard] : {Case{E::GhostBoss, 1, 3}, Case{E::SplitBoss, 10, 1}, Case{E::HalfStep, 3, 3},
                                         Case{E::GeneratorBoss, 1, 0}, Case{E::HeavyFootBoss, 1, 0},
                                         Case{E::BigFoot, 0, 0}}) {
        SCOPED_TRACE(std::string(ToString(kind)));
        EXPECT_EQ(level.EnemyCount(kind), count);
        EXPECT_EQ(level.StandardEnemyCount(kind), standard);
    }
}

TEST(LevelDataQueries, TotalSlotsSumsEveryRing) {
    EXPECT_EQ(Level({Wave({E::HalfStep})}).TotalSlots(), 0);
    LevelData level = Level({Wave({E::HalfStep})}, {LevelCircleData(1, {LevelSlotData(0, 0), LevelSlotData(3, 2)}),
                                                    LevelCircleData(2, {LevelSlotData(1, 0), LevelSlotData(2, 0),
                                                                        LevelSlotData(5, 4)})});
    EXPECT_EQ(level.TotalSlots(), 5);
}

}  // namespace
}  // namespace duskmere
