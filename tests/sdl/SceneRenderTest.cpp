// The software renderer draws a small scene of every world renderer the same way on every
// run, matching the committed golden image.

#include <gtest/gtest.h>

#include <memory>

#include "backends/sdl/OffscreenTarget.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GoldenImage.h"

namespace {

using namespace engine;

class LabelLayer : public sdl::IRenderLayer {
public:
    void Render(Engine&, sdl::RenderContext& c) override {
        sdl::TextStyle style;
        style.size = 16;
        style.color = {1.0f, 0.9f, 0.6f, 1.0f};
        style.horizontal = sdl::HAlign::Center;
        SDL_FRect rect{0, 4, static_cast<float>(c.width), 40};
        c.text.Draw("Wave <size=24>3</size> of 7", rect, style);
    }
};

SpriteRenderer* AddSprite(Engine& e, const char* path, Vector3 at, float ppu = 100.0f) {
    GameObject* go = e.CreateGameObject(path);
    go->GetTransform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(MakeSprite(path, {0.5f, 0.5f}, ppu));
    return r;
}

// Builds the scene and steps it to frame 20 on the fixed clock.
void BuildScene(Engine& e) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(2.0f);
    camera->SetBackgroundColor({0.12f, 0.10f, 0.22f, 1});

    // A range disc under everything, and a beam across it.
    GameObject* disc = e.CreateGameObject("Range");
    disc->GetTransform()->SetPosition({0, -0.2f, 0});
    disc->GetTransform()->SetLocalScale({2.4f, 2.4f, 1});
    auto* mesh = disc->AddComponent<MeshRenderer>();
    mesh->SetMesh(Mesh::Disc(48));
    mesh->SetColor({0.3f, 0.7f, 1.0f, 0.25f});
    mesh->SetSortingLayer(-1);

    GameObject* beam = e.CreateGameObject("Beam");
    auto* line = beam->AddComponent<LineRenderer>();
    line->SetPositions({{-3, -1.2f, 0}, {0, -0.6f, 0}, {3, -1.4f, 0}});
    line->SetWidth(0.12f, 0.04f);
    line->SetColors({1, 0.4f, 0.2f, 1}, {1, 1, 0.3f, 0.6f});

    AddSprite(e, "Test/arrow", {-2.4f, 0.8f});
    AddSprite(e, "Test/arrow", {-1.0f, 0.8f})->SetFlipX(true);
    auto* tinted = AddSprite(e, "Test/arrow", {0.4f, 0.8f});
    tinted->SetFlipY(true);
    tinted->SetColor({1.0f, 0.6f, 0.3f, 0.7f});
    auto* turned = AddSprite(e, "Test/arrow", {1.9f, 0.8f});
    turned->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    turned->GetTransform()->SetLocalScale({1.5f, 0.75f, 1});
    // Sorting: the gem is added last but sits on a lower layer, under the arrow.
    auto* gem = AddSprite(e, "Test/gem", {-2.1f, 0.5f});
    gem->SetSortingLayer(-1);
    AddSprite(e, "Test/missing", {2.8f, -0.9f}, 200.0f);
    AddSprite(e, "Test/broken", {-2.8f, -0.9f}, 200.0f);
    // Off screen: culled, not drawn.
    AddSprite(e, "Test/gem", {40, 40});

    GameObject* fx = e.CreateGameObject("Burst");
    fx->GetTransform()->SetPosition({0.4f, -0.8f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->SetSeed(7);
    ps->SetRateOverTime(0);
    ps->AddBurst(0, 40);
    ps->SetLoop(false);
    ps->SetStartLifetime({1.0f, 2.0f});
    ps->SetStartSpeed({0.5f, 2.0f});
    ps->SetStartSize({0.08f, 0.2f});
    ps->SetRandomDirection(true);
    ps->SetBoxSize({0.1f, 0.1f, 0});
    ps->SetStartColor({1, 0.85f, 0.3f, 1}, {1, 0.3f, 0.6f, 0.8f});
    fx->AddComponent<ParticleSystemRenderer>()->SetSortingLayer(2);
    ps->Play();

    e.Run(20);
}

struct Rendered {
    std::unique_ptr<sdl::OffscreenTarget> target;
    sdl::RenderStats stats;
};

Rendered RenderScene() {
    Engine e;
    BuildScene(e);
    Rendered out;
    out.target = std::make_unique<sdl::OffscreenTarget>(320, 180);
    sdl::SdlPresenter presenter(out.target->Renderer(), sdl::ArtCatalogue(std::string(DUSKMERE_TEST_DATA) + "/art"));
    presenter.Textures().Catalogue().LoadManifest();
    LabelLayer label;
    presenter.AddLayer(&label);
    presenter.Draw(e);
    out.stats = presenter.LastStats();
    return out;
}

class SceneRenderTest : public ::testing::Test {
protected:
    sdl::SdlSystem sdl_;
};

TEST_F(SceneRenderTest, SmallSceneMatchesGolden) {
    LogCapture log;
    Rendered r = RenderScene();
    ASSERT_TRUE(r.target->Ok());
    auto diff = duskmere::test::CompareWithGolden(r.target->Surface(), "small_scene.png");
    EXPECT_TRUE(diff.ok) << diff.message;
    // The missing and the broken image each warn once and draw as placeholders.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Test/missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Test/broken"));
    EXPECT_EQ(r.stats.culled, 1);
}

TEST_F(SceneRenderTest, SameSceneGivesSamePixelsEveryRun) {
    Rendered a = RenderScene();
    Rendered b = RenderScene();
    EXPECT_TRUE(duskmere::test::SameImage(a.target->Surface(), b.target->Surface()));
}

}  // namespace
