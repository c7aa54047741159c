// Rasterised art kept in the data folder between runs, and rasterised on a worker when it
// is not kept yet: the same pixels as rasterising on the spot, whatever state the folder
// is in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/OffscreenTarget.h"
#include "backends/sdl/RasterCache.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

const char* kRing =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\" viewBox=\"0 0 120 120\">"
    "<path d=\"M6 60 A54 54 0 1 1 114 60 A54 54 0 1 1 6 60 Z M30 60 A30 30 0 1 0 90 60 A30 30 0 1 0 30 60 Z\" "
    "fill=\"#6a50c0\"/><rect x=\"56\" y=\"8\" width=\"8\" height=\"20\" fill=\"#40e0a0\"/></svg>";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("raster-cache");
        m_svg = m_dir / "ring.svg";
        WriteAll(m_svg, kRing);
        m_cacheDir = m_dir / "cache";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    sdl::ArtCatalogue Art(int size = 120) const {
        sdl::ArtCatalogue art(m_dir.string());
        art.Add("Test/ring", {m_svg.string(), size, size});
        return art;
    }
    sdl::RasterKey Key(int size = 120, float scale = 1.0f) const {
        int px = static_cast<int>(std::lround(size * scale));
        return sdl::RasterKey::Of(ReadAll(m_svg), px, px, scale);
    }
    sdl::RasterCache Cache() const { return sdl::RasterCache(m_cacheDir.string()); }

    // The ring drawn by a fresh presenter, with or without the cache (and a worker).
    std::unique_ptr<sdl::OffscreenTarget> Draw(bool cached, bool background = false,
                                               const std::function<void(sdl::TextureCache&)>& before = {}) {
        Engine e;
        GameObject* cam = e.CreateGameObject("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(0.8f);
        GameObject* go = e.CreateGameObject("Ring");
        go->GetTransform()->SetLocalEulerAngles({0, 0, 30});
        go->AddComponent<SpriteRenderer>()->SetSprite(MakeSprite("Test/ring"));
        e.Run(1);
        auto target = std::make_unique<sdl::OffscreenTarget>(160, 160);
        sdl::SdlPresenter presenter(target->Renderer(), Art());
        if (cached) presenter.Textures().SetRasterCache(Cache());
        presenter.Textures().SetBackgroundLoading(background);
        if (before) before(presenter.Textures());
        presenter.Draw(e);
        if (background) {
            presenter.Textures().FinishLoading();
            presenter.Draw(e);
        }
        return target;
    }

    sdl::SdlSystem m_sdl;
    fs::path m_dir, m_svg, m_cacheDir;
};

TEST_F(RasterCacheTest, KeptArtDrawsAsRasterisedArt) {
    auto plain = Draw(false);
    auto first = Draw(true);  // rasterises and keeps
    ASSERT_TRUE(fs::exists(Cache().PathOf(Key())));
    auto second = Draw(true);  // reads it back
    EXPECT_TRUE(duskmere::test::SameImage(plain->Surface(), first->Surface()));
    EXPECT_TRUE(duskmere::test::SameImage(plain->Surface(), second->Surface()));
    SDL_Surface* kept = Cache().Load(Key());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->w, 120);
    SDL_FreeSurface(kept);
}

TEST_F(RasterCacheTest, EntriesAreKeyedByTheFilesBytesSizeAndScale) {
    // A red square kept under the key: drawn only when the key matches.
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    ASSERT_TRUE(Cache().Store(Key(), red));
    SDL_FreeSurface(red);
    auto centreIsRed = [](sdl::OffscreenTarget& t) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(t.Surface()->pixels)[80 * (t.Surface()->pitch / 4) + 80], t.Surface()->format, &r,
                   &g, &b);
        return r == 255 && g == 0 && b == 0;
    };
    EXPECT_TRUE(centreIsRed(*Draw(true)));
    EXPECT_NE(Cache().PathOf(Key()), Cache().PathOf(Key(240)));
    EXPECT_NE(Cache().PathOf(Key()), Cache().PathOf(Key(120, 2.0f)));
    WriteAll(m_svg, std::string(kRing) + " ");  // one byte more
    EXPECT_NE(Cache().PathOf(Key()), Cache().PathOf(sdl::RasterKey::Of(kRing, 120, 120, 1.0f)));
    auto changed = Draw(true);
    EXPECT_FALSE(centreIsRed(*changed));
    EXPECT_TRUE(duskmere::test::SameImage(changed->Surface(), Draw(false)->Surface()));
}

TEST_F(RasterCacheTest, ABrokenEntryIsRasterisedAgainAndRewritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool rewritten;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, true},
        {"header only", [](const fs::path& p) { fs::resize_file(p, 48); }, true},
        {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }, true},
        {"a pixel changed",
         [](const fs::path& p) {
             std::string s = ReadAll(p);
             s[s.size() / 2] ^= 0x10;
             WriteAll(p, s);
         },
         true},
        {"its size changed in the header",
         [](const fs::path& p) {
             std::string s = ReadAll(p);
             s[32] = 60;  // width
             WriteAll(p, s);
         },
         true},
        {"a byte too many", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << 'x'; }, true},
        {"not an entry", [](const fs::path& p) { WriteAll(p, "DMRASTER but nothing else of one"); }, true},
        {"another art's entry",
         [](const fs::path& p) {
             SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_ARGB8888);
             sdl::RasterCache(p.parent_path().string()).Store(sdl::RasterKey::Of("other", 120, 120, 1.0f), s);
             SDL_FreeSurface(s);
             fs::rename(sdl::RasterCache(p.parent_path().string()).PathOf(sdl::RasterKey::Of("other", 120, 120, 1.0f)), p);
         },
         true},
        {"a folder in its place",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directories(p / "x");
         },
         false},
    };
    auto plain = Draw(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_cacheDir);
        Draw(true);
        const fs::path entry = Cache().PathOf(Key());
        ASSERT_TRUE(fs::exists(entry));
        c.damage(entry);
        LogCapture log;
        auto redrawn = Draw(true);
        EXPECT_TRUE(duskmere::test::SameImage(plain->Surface(), redrawn->Surface()));
        SDL_Surface* kept = Cache().Load(Key());
        EXPECT_EQ(kept != nullptr, c.rewritten);
        if (kept) SDL_FreeSurface(kept);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Can't keep rasterised art"), !c.rewritten);
    }
}

TEST_F(RasterCacheTest, ArtRasterisedOnTheWorkerShowsOnceItIsDone) {
    auto plain = Draw(false);
    // Nothing kept yet: the art is pending and the frame does not wait for it; once the
    // worker is done the ring shows.
    {
        Engine e;
        GameObject* cam = e.CreateGameObject("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(0.8f);
        e.CreateGameObject("Ring")->AddComponent<SpriteRenderer>()->SetSprite(MakeSprite("Test/ring"));
        e.Run(1);
        sdl::OffscreenTarget target(160, 160);
        sdl::SdlPresenter presenter(target.Renderer(), Art());
        presenter.Textures().SetRasterCache(Cache());
        presenter.Textures().SetBackgroundLoading(true);
        EXPECT_TRUE(presenter.Textures().Get("Test/ring").pending);
        presenter.Draw(e);
        // Whether the worker finished before this frame is up to the machine.
        EXPECT_LE(presenter.LastStats().drawn, 1);
        presenter.Textures().FinishLoading();
        EXPECT_FALSE(presenter.Textures().Loading());
        EXPECT_FALSE(presenter.Textures().Get("Test/ring").pending);
        presenter.Draw(e);
        EXPECT_EQ(presenter.LastStats().drawn, 1);
    }
    EXPECT_TRUE(duskmere::test::SameImage(plain->Surface(), Draw(false, true)->Surface()));
    // Now kept: ready on first use, no worker needed.
    Draw(true, true, [](sdl::TextureCache& t) { EXPECT_FALSE(t.Get("Test/ring").pending); });
    // Art asked for at one scale and dropped for another before the worker is done comes
    // back at the new scale only.
    fs::remove_all(m_cacheDir);
    Draw(true, true, [](sdl::TextureCache& t) {
        t.Get("Test/ring");
        t.SetRasterScale(2.0f);
        t.FinishLoading();
        EXPECT_FALSE(t.Has("Test/ring"));
        t.Get("Test/ring");
        t.FinishLoading();
        EXPECT_EQ(t.Get("Test/ring").pixelWidth, 240);
    });
}

}  // namespace
