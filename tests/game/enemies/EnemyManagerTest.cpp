// The enemy manager: pools sized from the level and grown by that size, loading one kind per
// frame, target queries with their strict bounds and ties, battle-cry cadence, match end.

#include "game/enemies/EnemyManager.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere {
namespace {

using engine::Vector3;

class Manager : public test::EnemyMatch {
protected:
    void Start(std::vector<nlohmann::json> akSpawns) {
        LoadMatch(test::EnemyLevel(1, {test::Wave(1000, std::move(akSpawns))}));
    }
    static std::vector<nlohmann::json> Many(const char* sKind, int n) {
        return std::vector<nlohmann::json>(static_cast<std::size_t>(n), test::Spawn(sKind, 1));
    }
    int Size(eEnemyType e) const { return static_cast<int>(m_kEnemies->PoolOf(e)->Pool().size()); }
};

// A boss that cries whenever it comes, as the boss kinds will.
class CryingBoss : public BaseEnemy {
public:
    bool IsBoss() const override { return true; }
};

TEST_F(Manager, PoolsHoldHalfTheLevelsCountAndGrowByThatMuch) {
    auto akSpawns = Many("HalfStep", 7);
    auto akBoss = Many("GhostBoss", 3);
    akSpawns.insert(akSpawns.end(), akBoss.begin(), akBoss.end());
    akSpawns.push_back(test::Spawn("ShortStep", 1));
    Start(akSpawns);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Size(eEnemyType::HalfStep), 3);
    EXPECT_EQ(Size(eEnemyType::GhostBoss), 1);
    EXPECT_EQ(Size(eEnemyType::ShortStep), 1);
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::BigFoot), nullptr);
    // Every copy is parked under the manager, inactive.
    for (const auto& r : m_kEnemies->PoolOf(eEnemyType::HalfStep)->Pool()) {
        EXPECT_FALSE(r->GetGameObject()->ActiveSelf());
        EXPECT_EQ(r->GetTransform()->Parent(), m_kEnemies->GetTransform());
    }
    std::vector<int> aiSizes;
    for (int i = 0; i < 7; ++i) {
        SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
        aiSizes.push_back(Size(eEnemyType::HalfStep));
    }
    EXPECT_EQ(aiSizes, (std::vector<int>{3, 3, 3, 6, 6, 6, 9}));
    EXPECT_EQ(m_kEnemies->AliveEnemiesOfType(eEnemyType::HalfStep), 7);
}

TEST_F(Manager, BuildsOnePoolPerFrame) {
    UseLevels({test::EnemyLevel(1, {test::Wave(1000, {test::Spawn("HalfStep", 1), test::Spawn("ShortStep", 1),
                                                      test::Spawn("BigFoot", 1)})})});
    ASSERT_FALSE(HasFatalFailure());
    RegisterEnemyTemplates(*m_engine);
    m_engine->Scenes().Register("Board_W1_L1", [this](engine::Scene&) { BuildBoard(); });
    m_engine->Scenes().Register("Match", [this](engine::Scene&) { BuildMatch(); });
    ASSERT_TRUE(m_engine->Scenes().Load("Match"));
    EXPECT_NE(m_kEnemies->PoolOf(eEnemyType::HalfStep), nullptr);
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::ShortStep), nullptr);
    m_engine->Step();
    EXPECT_NE(m_kEnemies->PoolOf(eEnemyType::ShortStep), nullptr);
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::BigFoot), nullptr);
    m_engine->Step();
    EXPECT_FALSE(m_kEnemies->IsLoaded());
    m_engine->Step();
    EXPECT_TRUE(m_kEnemies->IsLoaded());
}

// Each pool's dormant copies come after the start, once the match clock runs, and take it to
// the size its growths can reach (the level's count, in whole chunks); growths that came
// first built fresh copies, and so many fewer wait dormant.
TEST_F(Manager, DormantCopiesComeOnceTheClockRunsUpToThePoolsLargestSize) {
    auto akSpawns = Many("HalfStep", 7);
    akSpawns.push_back(test::Spawn("ShortStep", 1));
    Start(akSpawns);
    ASSERT_FALSE(HasFatalFailure());
    auto total = [this](eEnemyType e) {
        const auto* kPool = m_kEnemies->PoolOf(e);
        return static_cast<int>(kPool->Pool().size() + kPool->DormantCount());
    };
    // Before the clock: none. A growth now builds a fresh chunk (3 -> 6).
    m_engine->Run(5);
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::HalfStep)->DormantCount(), 0u);
    for (int i = 0; i < 4; ++i) SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
    EXPECT_EQ(Size(eEnemyType::HalfStep), 6);

    m_kGm->StartMatch();
    ASSERT_TRUE(StepUntil([&] { return total(eEnemyType::HalfStep) == 9 && total(eEnemyType::ShortStep) == 2; }, 60));
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::HalfStep)->DormantCount(), 3u);
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::ShortStep)->DormantCount(), 1u);
    m_engine->Run(30);
    EXPECT_EQ(total(eEnemyType::HalfStep), 9) << "no copies beyond the largest size";

    // The last growth wakes them: nothing is left dormant, and none was built fresh.
    for (int i = 0; i < 3; ++i) SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
    EXPECT_EQ(Size(eEnemyType::HalfStep), 9);
    EXPECT_EQ(m_kEnemies->PoolOf(eEnemyType::HalfStep)->DormantCount(), 0u);
}

TEST_F(Manager, NearestEnemyIsStrictlyInsideAndTiesGoToTheEarlierSpawn) {
    Start({test::Spawn("HalfStep", 1), test::Spawn("ShortStep", 1)});
    ASSERT_FALSE(HasFatalFailure());
    BaseEnemy* a = SpawnAt(eEnemyType::HalfStep, {3, 0, 0});
    BaseEnemy* b = SpawnAt(eEnemyType::ShortStep, {-3, 0, 0});
    BaseEnemy* c = SpawnAt(eEnemyType::HalfStep, {0, 5, 0});

    EXPECT_EQ(m_kEnemies->GetNearestEnemy({0, 0, 0}, 3.0f), nullptr);
    // a and b are both 3 away: the earlier spawn wins.
    EXPECT_EQ(m_kEnemies->GetNearestEnemy({0, 0, 0}, 3.001f), a);
    std::vector<BaseEnemy*> aoExclude{a};
    EXPECT_EQ(m_kEnemies->GetNearestEnemy({0, 0, 0}, 10, aoExclude), b);
    const eEnemyType aeHalf[] = {eEnemyType::HalfStep};
    EXPECT_EQ(m_kEnemies->GetNearestEnemy(aeHalf, {0, 0, 0}, 10, aoExclude), c);
    EXPECT_EQ(m_kEnemies->GetNearestEnemy(aeHalf, {-3, 0, 0}, 10, {}), c);
    // The nearer enemy, once dead, is skipped.
    a->Hit(1e6f, true);
    EXPECT_EQ(m_kEnemies->GetNearestEnemy({0, 0, 0}, 10), b);
    b->Hit(1e6f, true);
    c->Hit(1e6f, true);
    EXPECT_EQ(m_kEnemies->GetNearestEnemy({0, 0, 0}, 100), nullptr);
    EXPECT_TRUE(m_kEnemies->GetAllEnemyInRay({0, 0, 0}, 100).empty());
    EXPECT_EQ(m_kEnemies->ActiveEnemies().size(), 3u);
}

// The queries pass over enemies that one coordinate alone puts out of reach; at the edge of
// the range (a term equal to it, a term just inside with the distance just outside, tiny and
// huge ranges) they must still answer as the full distance does.
TEST_F(Manager, RangeQueriesAgreeWithTheFullDistanceAtTheEdge) {
    Start(Many("HalfStep", 12));
    ASSERT_FALSE(HasFatalFailure());
    const float r = 3.0f;
    const float fIn = std::nextafter(r, 0.0f);
    const std::vector<Vector3> avAt{{r, 0, 0},    {-r, 0, 0},    {0, r, 0},       {fIn, 0, 0},   {0, -fIn, 0},
                                    {fIn, 0.01f, 0}, {2.1f, 2.1f, 0}, {2.2f, -2.2f, 0}, {-2.12f, 2.12f, 0},
                                    {2e-23f, 0, 0}, {0, 0, 0.5f}, {1e30f, 0, 0}};
    for (const Vector3& v : avAt) SpawnAt(eEnemyType::HalfStep, v);
    const auto& akAll = m_kEnemies->ActiveEnemies();
    ASSERT_EQ(akAll.size(), avAt.size());
    const Vector3 avFrom[] = {{0, 0, 0}, {1e-20f, 0, 0}, {0.5f, -0.25f, 0}};
    const float afRange[] = {r, fIn, std::nextafter(r, 10.0f), 2.97f, 1e-19f, 1e-23f, 0.0f, 1e31f};
    for (const Vector3& vFrom : avFrom)
        for (float fRange : afRange) {
            BaseEnemy* kNearest = nullptr;
            float fBest = fRange;
            std::vector<BaseEnemy*> akIn;
            for (BaseEnemy* e : akAll) {
                const float d = Vector3::Distance(vFrom, e->GetTransform()->Position());
                if (d < fRange) akIn.push_back(e);
                if (d < fBest) fBest = d, kNearest = e;
            }
            SCOPED_TRACE(testing::Message() << "from " << vFrom.x << "," << vFrom.y << " range " << fRange);
            EXPECT_EQ(m_kEnemies->GetNearestEnemy(vFrom, fRange), kNearest);
            EXPECT_EQ(m_kEnemies->GetAllEnemyInRay(vFrom, fRange), akIn);
        }
}

TEST_F(Manager, RangeQueriesListLivingEnemiesInSpawnOrder) {
    Start({test::Spawn("HalfStep", 1)});
    ASSERT_FALSE(HasFatalFailure());
    BaseEnemy* a = SpawnAt(eEnemyType::HalfStep, {2, 1, 0});
    BaseEnemy* b = SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
    BaseEnemy* c = SpawnAt(eEnemyType::HalfStep, {6, 0, 0});
    using L = std::vector<BaseEnemy*>;
    EXPECT_EQ(m_kEnemies->GetAllEnemyInRay({0, 0, 0}, 3), (L{a, b}));
    EXPECT_EQ(m_kEnemies->GetAllEnemyInRay({0, 0, 0}, 6), (L{a, b}));
    // Segment (0,0)-(4,0): a is 1 off its middle, c is 2 past its end.
    EXPECT_EQ(m_kEnemies->GetEnemiesInPlaneRange({0, 0, 0}, {4, 0, 0}, 1.5f), (L{a, b}));
    EXPECT_EQ(m_kEnemies->GetEnemiesInPlaneRange({0, 0, 0}, {4, 0, 0}, 2.5f), (L{a, b, c}));
    EXPECT_EQ(m_kEnemies->GetEnemiesInPlaneRange({0, 0, 0}, {4, 0, 0}, 1.0f), (L{b}));
    EXPECT_EQ(m_kEnemies->GetEnemiesInPlaneRange({6, 0, 0}, {6, 0, 0}, 0.5f), (L{c}));
    // Laser from (-1,0) along +x: the start itself is not strictly inside; a is 1 off the line.
    EXPECT_EQ(m_kEnemies->GetAllEnemyDistanFromRay({-1, 0, 0}, {1, 0, 0}, 1.5f), (L{a, b, c}));
    EXPECT_EQ(m_kEnemies->GetAllEnemyDistanFromRay({-1, 0, 0}, {1, 0, 0}, 0.5f), (L{b, c}));
    EXPECT_EQ(m_kEnemies->GetAllEnemyDistanFromRay({0, 0, 0}, {1, 0, 0}, 0.5f), (L{c}));
}

TEST_F(Manager, BattleCryOnTheFirstSpawnThenEveryFourthAndOnEveryBoss) {
    Start({test::Spawn("HalfStep", 1), test::Spawn("GhostBoss", 1)});
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> aiCries;
    for (int i = 1; i <= 10; ++i) {
        SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
        if (m_kEnemies->MissingSpawnsPerBattlecry() == m_kEnemies->m_iSpawnsPerBattleCry) aiCries.push_back(i);
    }
    EXPECT_EQ(aiCries, (std::vector<int>{1, 5, 9}));

}

TEST_F(Manager, ABossCriesOutOfTurnAndRestartsTheCount) {
    m_fnBeforeLoad = [this] {
        m_engine->Templates().Register("Enemies/GhostBoss", [](engine::GameObject& o) {
            o.AddComponent<CryingBoss>()->m_eEnemyType = eEnemyType::GhostBoss;
        });
    };
    Start({test::Spawn("HalfStep", 1), test::Spawn("GhostBoss", 1)});
    ASSERT_FALSE(HasFatalFailure());
    const int n = m_kEnemies->m_iSpawnsPerBattleCry;
    SpawnAt(eEnemyType::HalfStep, {0, 0, 0});  // cries
    SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
    EXPECT_EQ(m_kEnemies->MissingSpawnsPerBattlecry(), n - 1);
    SpawnAt(eEnemyType::GhostBoss, {0, 0, 0});
    EXPECT_EQ(m_kEnemies->MissingSpawnsPerBattlecry(), n);
}

TEST_F(Manager, MatchEndParksEveryEnemyWithoutPaying) {
    Start({test::Spawn("HalfStep", 1)});
    ASSERT_FALSE(HasFatalFailure());
    m_kGm->StartMatch();
    BaseEnemy* a = SpawnAt(eEnemyType::HalfStep, {0, 0, 0});
    BaseEnemy* b = SpawnAt(eEnemyType::HalfStep, {1, 0, 0});
    b->Hit(1e6f, true);
    const int iCoins = m_kStore->Coins();
    m_kGm->GameOver();
    EXPECT_TRUE(m_kEnemies->ActiveEnemies().empty());
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    m_engine->Run(60);
    EXPECT_EQ(m_kStore->Coins(), iCoins);
    // A late removal of an enemy no longer listed is ignored.
    m_kEnemies->OnEnemyRemoved(a);
    EXPECT_TRUE(m_kEnemies->ActiveEnemies().empty());
}

}  // namespace
}  // namespace duskmere
