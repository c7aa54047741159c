// A played match draws the art: every sprite and particle of the rings, Bodrin, the
// enemies, towers, projectiles and barriers is an image of the art set, and no effect is
// left on the particle system's defaults. The frame is written for a look by eye.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Commands.h"
#include "app/MatchSetup.h"
#include "backends/sdl/ArtCatalogue.h"
#include "backends/sdl/SdlRunner.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ArtManifest.h"
#include "game/match/GameplayManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace duskmere;

namespace {

class MatchArt : public ::testing::Test {
protected:
    void SetUp() override { m_dir = testsupport::FreshTempDir("match-art"); }
    void TearDown() override { fs::remove_all(m_dir); }

    // Level 3 (two rings), every slot open with a tower of each kind in turn, some upgraded.
    void PlayWithEveryTowerKind(engine::Engine& e) {
        app::Options o;
        o.dataDir = (m_dir / "data").string();
        std::ostringstream err;
        // A profile with every tower kind unlocked, so the match makes a pool of each.
        ASSERT_TRUE(app::ApplyDataDir(o, err));
        DataManager::Load();
        for (int k = 0; k < kTowerTypeCount; ++k) DataManager::UnlockTower(static_cast<eTowerType>(k));
        ASSERT_TRUE(DataManager::Save());
        ASSERT_EQ(app::PrepareMatch(o, 3, e, err, m_match), 0) << err.str();
        GameplayManager* match = m_match.match.Get();
        for (int i = 0; i < 600 && match->IsLoading(); ++i) e.Step();
        ASSERT_FALSE(match->IsLoading());
        app::StartPreparedMatch(*match);
        e.Step();
        int kind = 0;
        for (const auto& circle : match->CirclesManager()->Circles()) {
            SlotsManager* slots = circle->SlotsManager();
            for (std::size_t s = 0; s < slots->Slots().size(); s += 2) {
                slots->UnlockSlot(static_cast<int>(s));
                auto eKind = static_cast<eTowerType>(kind++ % kTowerTypeCount);
                BaseTower* tower = match->TowerManager()->PlaceTower(eKind, slots->GetSlot(static_cast<int>(s)));
                ASSERT_NE(tower, nullptr) << ToString(eKind);
                if (kind % 3 == 0) match->TowerManager()->UpgradeTower(tower);
            }
        }
    }

    fs::path m_dir;
    app::PreparedMatch m_match;
};

TEST_F(MatchArt, EverySpriteAndParticleOfAPlayedMatchComesFromTheArt) {
    engine::LogCapture log;
    engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    e.Random().Seed(5);
    PlayWithEveryTowerKind(e);
    if (HasFatalFailure()) return;

    const ArtManifest& art = ArtManifest::Of(e);
    ASSERT_GT(art.SpriteCount(), 100u);
    engine::sdl::ScreenshotOptions shot;
    shot.contentDir = m_match.contentDir;
    shot.outputPath = std::string(DUSKMERE_TEST_OUTPUT) + "/match_art_level3.png";
    shot.width = 960;
    shot.height = 540;
    // Long enough for waves to walk in and the towers to fire at them.
    shot.frames = 1500;
    fs::create_directories(DUSKMERE_TEST_OUTPUT);

    int sprites = 0, particles = 0;
    ASSERT_TRUE(engine::sdl::RunScreenshot(e, shot, [&](int frame) {
        if (frame % 100 != 99) return;
        e.Scenes().ForEachObject(true, [&](engine::GameObject& go) {
            if (auto* r = go.GetComponent<engine::SpriteRenderer>(); r && r->GetSprite()) {
                ++sprites;
                EXPECT_TRUE(art.HasSprite(r->SpritePath())) << go.Name() << " shows " << r->SpritePath();
            }
            if (auto* p = go.GetComponent<engine::ParticleSystem>()) {
                ++particles;
                auto* look = go.GetComponent<engine::ParticleSystemRenderer>();
                EXPECT_TRUE(look && look->GetSprite()) << go.Name() << " draws default dots";
                if (look && look->GetSprite()) {
                    EXPECT_TRUE(art.HasSprite(look->GetSprite()->Path())) << go.Name() << ": " << look->GetSprite()->Path();
                }
                EXPECT_TRUE(!p->PlayOnAwake() || p->Loop()) << go.Name() << " bursts on its own when made";
                EXPECT_LE(p->StartSize().max, 1.2f) << go.Name();
            }
            return true;
        });
    }));
    EXPECT_GT(sprites, 0);
    EXPECT_GT(particles, 0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "TextureCache - Load()"));
    EXPECT_TRUE(fs::exists(shot.outputPath));
}

}  // namespace

namespace {

// The window takes the art manifest the game already parsed: it must find every sprite
// where reading the file itself finds it, and a broken manifest leaves it no document.
TEST(ArtManifestDocument, TheBackEndReadsTheGamesParsedManifestAsItReadsTheFile) {
    const std::string content = duskmere::build::kSourceContentDir;
    ArtManifest game;
    ASSERT_EQ(game.LoadFile(content), "");
    ASSERT_TRUE(game.Document());
    engine::sdl::ArtCatalogue fromFile(content + "/art"), fromGame(content + "/art");
    ASSERT_TRUE(fromFile.LoadManifest());
    ASSERT_TRUE(fromGame.ReadManifest(*game.Document(), content + "/art/manifest.json"));
    ASSERT_EQ(fromGame.Size(), fromFile.Size());
    ASSERT_GT(fromFile.Size(), 100u);
    for (const auto& sprite : (*game.Document())["sprites"]) {
        const std::string name = sprite["name"].get<std::string>();
        const engine::sdl::ArtEntry a = fromFile.Resolve(name), b = fromGame.Resolve(name);
        EXPECT_EQ(a.file, b.file) << name;
        EXPECT_EQ(a.width, b.width) << name;
        EXPECT_EQ(a.height, b.height) << name;
    }
    EXPECT_NE(game.Parse("{\"sprites\": 3}"), "");
    EXPECT_FALSE(game.Document());
}

}  // namespace
