// What the player sees of the battle: the board framed inside the area the HUD leaves free
// at every common screen shape, and the hit, death and coin bursts spawned where they belong.

#include <gtest/gtest.h>

#include <cmath>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/CameraFraming.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchStoreManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {
namespace {

std::shared_ptr<const ContentLibrary> Content() {
    static std::shared_ptr<const ContentLibrary> content = ContentLoader::Load(build::kSourceContentDir).Library();
    return content;
}

class Match : public ::testing::Test {
protected:
    void Load(int iLevel, int iWidth = 1280, int iHeight = 720) {
        ASSERT_NE(Content(), nullptr);
        m_engine.Screen().SetSize(iWidth, iHeight);
        CreateDataTables(m_engine, Content());
        RegisterGame(m_engine, Content());
        LoadingData::Of(m_engine).SetGameplayLevel(iLevel);
        ASSERT_TRUE(m_engine.Scenes().Load(kGameLevelScene));
        m_match = m_engine.Scenes().FindFirst<GameplayManager>();
        ASSERT_NE(m_match, nullptr);
        for (int i = 0; i < 600 && m_match->IsLoading(); ++i) m_engine.Step();
        ASSERT_FALSE(m_match->IsLoading());
    }

    engine::Engine m_engine{std::make_unique<engine::FixedClock>(1.0f / 60.0f)};
    GameplayManager* m_match = nullptr;
};

struct Shape {
    const char* name;
    int w, h;
};

// Every level at 16:9, 16:10, 4:3, 21:9 and portrait 9:16: the outer ring's edge and each
// spawn point land inside the screen below the HUD's strip, and the board is not shrunk
// far below what fits (one direction is tight).
TEST_F(Match, FramesTheWholeBoardInsideTheFreeArea) {
    Load(3);
    const Shape shapes[] = {{"16:9", 1280, 720}, {"16:10", 1680, 1050}, {"4:3", 800, 600},
                            {"21:9", 2560, 1080}, {"9:16", 720, 1280}, {"4K", 3840, 2160}};
    for (std::size_t iLevel = 0; iLevel < Content()->Levels().size(); ++iLevel) {
        const BoardData* board = Content()->FindBoard(Content()->Levels()[iLevel].BackgroundLevelName());
        ASSERT_NE(board, nullptr);
        const engine::Vector2 ext = CameraFraming::HalfExtentsOf(*board);
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(iLevel));
            m_engine.Screen().SetSize(s.w, s.h);
            engine::Camera* cam = engine::Camera::Main(m_engine);
            ASSERT_NE(cam, nullptr);
            auto* framing = cam->GetGameObject()->GetComponent<CameraFraming>();
            ASSERT_NE(framing, nullptr);
            framing->SetHalfExtents(ext);
            framing->Apply();
            const float scale = engine::Canvas::ScaleFor({float(s.w), float(s.h)},
                                                         engine::Canvas::kDefaultReferenceResolution, 0.5f);
            const float top = s.h - HudInsets::kTop * scale;
            std::vector<engine::Vector2> points;
            const float edge = board->OuterEdge(board->Rings().size() - 1);
            for (int a = 0; a < 360; a += 15)
                points.push_back({edge * std::cos(a * 3.14159265f / 180), edge * std::sin(a * 3.14159265f / 180)});
            for (const auto& p : board->SpawnPoints()) points.push_back(p.Position());
            float tightest = 1e9f;
            for (engine::Vector2 p : points) {
                engine::Vector3 sp = cam->WorldToScreenPoint({p.x, p.y, 0});
                EXPECT_GE(sp.x, 0.0f);
                EXPECT_LE(sp.x, float(s.w));
                EXPECT_GE(sp.y, 0.0f);
                EXPECT_LE(sp.y, top + 0.5f);
                tightest = std::min({tightest, sp.x, float(s.w) - sp.x, sp.y, top - sp.y});
            }
            // The margin, not a board lost in the middle of the screen.
            EXPECT_LT(tightest, 0.12f * std::min(float(s.w), top));
        }
    }
}

TEST_F(Match, AKillBurstsWhereTheEnemyFellAndHitsAreSparedOnBeams) {
    // A level without a tutorial holding its first wave.
    Load(3);
    m_match->StartMatch();
    auto* effects = m_engine.Scenes().FindFirst<MatchEffects>();
    ASSERT_NE(effects, nullptr);
    EnemyManager* enemies = m_match->EnemyManager();
    ASSERT_NE(enemies, nullptr);
    BaseEnemy* enemy = nullptr;
    enemies->OnEnemyHit.Subscribe([&](BaseEnemy* e) { enemy = e; });
    // The first enemy of wave 1.
    for (int i = 0; i < 60 * 60 && enemies->ActiveEnemies().empty(); ++i) m_engine.Step();
    ASSERT_FALSE(enemies->ActiveEnemies().empty());
    BaseEnemy* first = enemies->ActiveEnemies().front();
    // A beam: a hit every frame for half a second raises three hit bursts at most.
    int hits = 0;
    enemies->OnEnemyHit.Subscribe([&](BaseEnemy*) { ++hits; });
    for (int i = 0; i < 30; ++i) {
        first->Hit(0.01f, true);
        m_engine.Step();
    }
    EXPECT_GE(hits, 2);
    EXPECT_LE(hits, 3);
    EXPECT_GE(effects->PlayingHits(), 1);
    EXPECT_EQ(enemy, first);

    const int coins = m_match->MatchStoreManager()->Coins();
    first->Hit(1e6f, true);
    EXPECT_GT(m_match->MatchStoreManager()->Coins(), coins);
    EXPECT_EQ(effects->PlayingDeaths(), 1);
    EXPECT_EQ(effects->PlayingCoins(), 1);
    // They end and go back to their pools.
    for (int i = 0; i < 180; ++i) m_engine.Step();
    EXPECT_EQ(effects->PlayingDeaths(), 0);
    EXPECT_TRUE(effects->PlayDeath({0, 0, 0}));
}

}  // namespace
}  // namespace duskmere
