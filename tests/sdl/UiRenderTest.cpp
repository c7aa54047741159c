// The UI layer draws canvases over the world: images with fills, labels with size runs
// measured by the real font, clipped to their masks.

#include <gtest/gtest.h>

#include "backends/sdl/OffscreenTarget.h"
#include "backends/sdl/SdlPresenter.h"
#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/UiLayer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/GoldenImage.h"

namespace {

using namespace engine;

RectTransform* Rect(Engine& e, Component* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 pos) {
    GameObject* go = e.CreateGameObject(name, parent->GetTransform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

TEST(UiRender, CanvasImagesAndLabelsMatchGolden) {
    sdl::SdlSystem system;
    Engine e;
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>()->SetBackgroundColor({0.08f, 0.07f, 0.15f, 1});
    Canvas* canvas = Canvas::Create(e);

    // A radial timer at 60 % and a half-filled bar, in reference (1920x1080) units.
    auto* timer = Rect(e, canvas->GetRectTransform(), "Timer", {0.25f, 0.5f}, {300, 300}, {0, 0})->GetGameObject()->AddComponent<Image>();
    timer->SetSprite(MakeSprite("Test/gem"));
    timer->SetFillMethod(FillMethod::Radial360);
    timer->SetFillOrigin(static_cast<int>(Origin360::Top));
    timer->SetFillAmount(0.6f);
    auto* bar = Rect(e, canvas->GetRectTransform(), "Bar", {0.5f, 0.15f}, {1200, 60}, {0, 0})->GetGameObject()->AddComponent<Image>();
    bar->SetSprite(MakeSprite("Test/missing"));
    bar->SetColor({0.4f, 0.9f, 0.5f, 1});
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.5f);
    auto* label = Rect(e, canvas->GetRectTransform(), "Label", {0.65f, 0.6f}, {900, 400}, {0, 0})->GetGameObject()->AddComponent<Text>();
    label->SetText("PRODUCTION\n<size=90>x3</size>");
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({1, 0.85f, 0.5f, 1});

    sdl::OffscreenTarget target(480, 270);
    sdl::SdlPresenter presenter(target.Renderer(), sdl::ArtCatalogue(std::string(DUSKMERE_TEST_DATA) + "/art"));
    presenter.Textures().Catalogue().LoadManifest();
    sdl::UiLayer ui(e, presenter.Text());
    presenter.AddLayer(&ui);
    e.SetPresenter(&presenter);
    e.Step();
    e.SetPresenter(nullptr);
    EXPECT_EQ(ui.DrawnItems(), 3);
    auto diff = duskmere::test::CompareWithGolden(target.Surface(), "ui_scene.png");
    EXPECT_TRUE(diff.ok) << diff.message;
}

}  // namespace
