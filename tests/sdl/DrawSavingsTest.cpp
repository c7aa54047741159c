// What the world renderer leaves out to save fill: fully transparent texels (the bounds of
// a sprite's visible texels, a ring band's annulus) and the unchanging board (kept in a
// texture). Both must give the pixels the whole picture gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/OffscreenTarget.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/TexelCover.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// An ARGB surface with alpha where inside(x, y) holds, its colour varying so that a
// shifted texel shows.
SDL_Surface* Painted(int w, int h, const std::function<bool(float, float)>& inside) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 a = inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) ? 255u : 0u;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                a << 24 | static_cast<Uint32>(x * 5 % 256) << 16 | static_cast<Uint32>(y * 7 % 256) << 8 | 0x40u;
        }
    return s;
}

bool InRing(float x, float y, float c, float r0, float r1) {
    float d = std::hypot(x - c, y - c);
    return d >= r0 && d <= r1;
}

TEST(TexelCover, FindsWhereTheVisibleTexelsAre) {
    struct Case {
        const char* name;
        int w, h;
        std::function<bool(float, float)> inside;
        bool empty, mesh;
        float u0, v0, u1, v1;
        float hole = 0, rim = 0;  // the band's radii, with a mesh
    };
    const Case cases[] = {
        {"nothing visible", 8, 8, [](float, float) { return false; }, true, false, 0, 0, 0, 0},
        {"one texel", 16, 8, [](float x, float y) { return x > 5 && x < 6 && y > 2 && y < 3; }, false, false, 5 / 16.f,
         2 / 8.f, 6 / 16.f, 3 / 8.f},
        {"everything", 8, 8, [](float, float) { return true; }, false, false, 0, 0, 1, 1},
        {"a ring band", 96, 96, [](float x, float y) { return InRing(x, y, 48, 20, 40); }, false, true, 8 / 96.f, 8 / 96.f,
         88 / 96.f, 88 / 96.f, 20, 40},
        // The annulus is clipped at the image's edge.
        {"a band to the edge", 96, 96, [](float x, float y) { return InRing(x, y, 48, 30, 48); }, false, true, 0, 0, 1, 1,
         30, 48},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = Painted(c.w, c.h, c.inside);
        sdl::TexelCover cover = sdl::TexelCover::Of(s);
        SDL_FreeSurface(s);
        EXPECT_EQ(cover.empty, c.empty) << c.name;
        EXPECT_EQ(!cover.mesh.empty(), c.mesh) << c.name;
        EXPECT_FLOAT_EQ(cover.u0, c.u0) << c.name;
        EXPECT_FLOAT_EQ(cover.v0, c.v0) << c.name;
        EXPECT_FLOAT_EQ(cover.u1, c.u1) << c.name;
        EXPECT_FLOAT_EQ(cover.v1, c.v1) << c.name;
        if (c.mesh) {
            EXPECT_LE(cover.inner, c.hole) << c.name;
            EXPECT_GE(cover.inner, c.hole - 4) << c.name;
            EXPECT_GE(cover.outer, c.rim) << c.name;
            EXPECT_LE(cover.outer, c.rim + 4) << c.name;
            EXPECT_LT(cover.DrawnShare(c.w, c.h), 0.7f) << c.name;
        }
    }
}

// Art written to a temporary folder and listed for the texture cache.
class DrawSavings : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("draw-savings");
        Write("ring.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 200 200\">"
              "<path d=\"M10 100 A90 90 0 1 1 190 100 A90 90 0 1 1 10 100 Z M50 100 A50 50 0 1 0 150 100 A50 50 0 1 0 "
              "50 100 Z\" fill=\"#6a50c0\"/>"
              "<circle cx=\"100\" cy=\"100\" r=\"86\" fill=\"none\" stroke=\"#f0c040\" stroke-width=\"3\"/>"
              "<rect x=\"96\" y=\"12\" width=\"8\" height=\"30\" fill=\"#40e0a0\"/></svg>");
        Write("corner.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
              "<rect x=\"6\" y=\"10\" width=\"20\" height=\"12\" fill=\"#e04040\"/>"
              "<rect x=\"14\" y=\"22\" width=\"6\" height=\"20\" fill=\"#40a0e0\"/></svg>");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_dir / name) << text; }

    sdl::ArtCatalogue Art() const {
        sdl::ArtCatalogue art(m_dir.string());
        art.Add("Test/ring", {(m_dir / "ring.svg").string(), 200, 200});
        art.Add("Test/corner", {(m_dir / "corner.svg").string(), 64, 64});
        return art;
    }

    sdl::SdlSystem m_sdl;
    fs::path m_dir;
};

GameObject* AddCamera(Engine& e, float size) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(size);
    camera->SetBackgroundColor({0.1f, 0.1f, 0.2f, 1});
    return cam;
}

SpriteRenderer* AddSprite(Engine& e, const char* path, Vector3 at, float degrees, int layer = 0) {
    GameObject* go = e.CreateGameObject(path);
    go->GetTransform()->SetPosition(at);
    go->GetTransform()->SetLocalEulerAngles({0, 0, degrees});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(MakeSprite(path, {0.5f, 0.5f}, 100.0f));
    r->SetSortingLayer(layer);
    return r;
}

// The whole quad of the sprite's texture at the screen corners the renderer would use.
void DrawWholeQuad(SDL_Renderer* r, const sdl::Texture& t, const SpriteRenderer& s, int w, int h, float pixelsPerUnit) {
    const Vector3 o = s.GetTransform()->Position();
    const Vector3 ax = s.GetTransform()->TransformVector({1, 0, 0}), ay = s.GetTransform()->TransformVector({0, 1, 0});
    const Vector2 size = t.logicalSize / 100.0f;
    auto at = [&](float fx, float fy) {
        Vector3 p = o + ax * ((fx - 0.5f) * size.x) + ay * ((fy - 0.5f) * size.y);
        return SDL_FPoint{w * 0.5f + p.x * pixelsPerUnit, h * 0.5f - p.y * pixelsPerUnit};
    };
    const float u0 = s.FlipX() ? 1.f : 0.f, u1 = 1 - u0, vb = s.FlipY() ? 0.f : 1.f, vt = 1 - vb;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Vertex v[4] = {{at(0, 0), white, {u0, vb}}, {at(1, 0), white, {u1, vb}}, {at(1, 1), white, {u1, vt}},
                       {at(0, 1), white, {u0, vt}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t.texture, v, 4, idx, 6);
}

TEST_F(DrawSavings, LeavingOutTransparentTexelsKeepsThePicture) {
    struct Case {
        const char* path;
        float degrees;
        bool flipX, flipY;
    };
    // Turned sprites go through SDL's triangles either way; an upright one at one texel
    // per pixel is copied as a rectangle either way.
    const Case cases[] = {{"Test/ring", 0, false, false},  {"Test/ring", 23, false, false}, {"Test/ring", 200, true, false},
                          {"Test/corner", 0, false, false}, {"Test/corner", 0, true, true},  {"Test/corner", 37, true, false},
                          {"Test/corner", 121, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.degrees));
        const int w = 320, h = 240;
        Engine e;
        AddCamera(e, 1.2f);  // 100 pixels per unit
        SpriteRenderer* s = AddSprite(e, c.path, {0, 0, 0}, c.degrees);
        s->SetFlipX(c.flipX);
        s->SetFlipY(c.flipY);
        e.Run(1);
        sdl::OffscreenTarget drawn(w, h), whole(w, h);
        sdl::SdlPresenter presenter(drawn.Renderer(), Art());
        presenter.Draw(e);
        ASSERT_EQ(presenter.LastStats().drawn, 1);

        sdl::TextureCache textures(whole.Renderer(), Art());
        SDL_SetRenderDrawColor(whole.Renderer(), 26, 26, 51, 255);
        SDL_RenderClear(whole.Renderer());
        DrawWholeQuad(whole.Renderer(), textures.Get(c.path), *s, w, h, 100.0f);
        // SDL maps texels a little differently in each triangle, and a rectangle copied from
        // another corner may round its edges the other way: a few pixels at edges may take a
        // texel that is not even a neighbour's, but the picture must stay the same.
        auto a = duskmere::test::detail::Rgba(drawn.Surface()), b = duskmere::test::detail::Rgba(whole.Surface());
        auto px = [](SDL_Surface* img, int x, int y) { return static_cast<Uint8*>(img->pixels) + y * img->pitch + x * 4; };
        int unmatched = 0, visible = 0, shown = 0;
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                const Uint8* pa = px(a, x, y);
                const Uint8* pb = px(b, x, y);
                if (pb[0] != 26 || pb[1] != 26 || pb[2] != 51) ++visible;
                if (pa[0] != 26 || pa[1] != 26 || pa[2] != 51) ++shown;
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx) {
                        const Uint8* q = px(b, x + dx, y + dy);
                        matched = std::abs(q[0] - pa[0]) <= 8 && std::abs(q[1] - pa[1]) <= 8 && std::abs(q[2] - pa[2]) <= 8;
                    }
                if (!matched) ++unmatched;
            }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        EXPECT_GT(visible, 300);
        EXPECT_NEAR(shown, visible, visible / 20);
        EXPECT_LE(unmatched, visible / 50) << unmatched << " of " << visible << " visible pixels match no neighbour";
    }
}

// A board that stays put under a burst of particles.
struct Board {
    Engine e;
    GameObject* camera;
    SpriteRenderer* band;
    SpriteRenderer* marker;
    SpriteRenderer* walker;
    Board() {
        camera = AddCamera(e, 1.5f);
        band = AddSprite(e, "Test/ring", {0, 0, 0}, 10);
        marker = AddSprite(e, "Test/corner", {0.6f, 0.2f, 0}, 0, 1);
        GameObject* fx = e.CreateGameObject("Sparks");
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->SetSeed(3);
        ps->SetRateOverTime(0);
        ps->AddBurst(0, 30);
        ps->SetLoop(false);
        ps->SetStartLifetime(100.0f);
        ps->SetStartSpeed({0.2f, 0.6f});
        ps->SetStartSize({0.05f, 0.1f});
        ps->SetRandomDirection(true);
        fx->AddComponent<ParticleSystemRenderer>()->SetSortingLayer(2);
        ps->Play();
        walker = AddSprite(e, "Test/corner", {-0.5f, -0.4f, 0}, 0, 3);
        e.Run(3);
    }
};

// The frame a presenter that never drew before gives.
bool SameAsAFreshDraw(Board& b, sdl::ArtCatalogue art, SDL_Surface* frame) {
    sdl::OffscreenTarget target(frame->w, frame->h);
    sdl::SdlPresenter presenter(target.Renderer(), std::move(art));
    presenter.Draw(b.e);
    EXPECT_FALSE(presenter.World().UsedBackdrop());
    return duskmere::test::SameImage(frame, target.Surface());
}

TEST_F(DrawSavings, TheKeptBoardGivesThePixelsOfDrawingIt) {
    struct Case {
        const char* name;
        std::function<void(Board&)> change;
        bool keptAfter;  // the changed frame can still copy what was kept
    };
    const Case cases[] = {
        {"nothing changes", [](Board&) {}, true},
        {"only what lies above changes", [](Board& b) { b.walker->GetTransform()->SetPosition({-0.3f, -0.4f, 0}); }, true},
        {"the band turns", [](Board& b) { b.band->GetTransform()->SetLocalEulerAngles({0, 0, 25}); }, false},
        {"the band fades", [](Board& b) { b.band->SetAlpha(0.5f); }, false},
        {"the band's marker is mirrored", [](Board& b) { b.marker->SetFlipX(true); }, true},
        {"the band is hidden", [](Board& b) { b.band->SetEnabled(false); }, false},
        {"the camera moves", [](Board& b) { b.camera->GetTransform()->SetPosition({0.2f, 0, -10}); }, false},
        {"the background changes",
         [](Board& b) { b.camera->GetComponent<Camera>()->SetBackgroundColor({0.3f, 0.1f, 0.1f, 1}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        sdl::OffscreenTarget target(240, 180);
        sdl::SdlPresenter presenter(target.Renderer(), Art());
        presenter.Draw(b.e);
        presenter.Draw(b.e);
        presenter.Draw(b.e);
        ASSERT_TRUE(presenter.World().UsedBackdrop());
        ASSERT_TRUE(SameAsAFreshDraw(b, Art(), target.Surface()));
        c.change(b);
        b.e.Run(1);
        presenter.Draw(b.e);
        EXPECT_EQ(presenter.World().UsedBackdrop(), c.keptAfter);
        EXPECT_TRUE(SameAsAFreshDraw(b, Art(), target.Surface()));
        // Still right once the changed board is kept again.
        presenter.Draw(b.e);
        presenter.Draw(b.e);
        EXPECT_TRUE(SameAsAFreshDraw(b, Art(), target.Surface()));
    }
}

}  // namespace
