#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/animation/SpriteUVAnimation.h"

namespace calyx {
namespace {

constexpr float kStep = 1.0f / 64.0f;

TEST(SpriteUVAnimationTest, SweepsAcrossThenRestsAndStopsBackAtTheStart) {
    engine::Engine e(std::make_unique<engine::FixedClock>(kStep));
    engine::Canvas* canvas = engine::Canvas::Create(e);
    engine::GameObject* go = e.CreateGameObject("Flare", canvas->GetTransform());
    go->AddComponent<engine::RectTransform>();
    auto* img = go->AddComponent<engine::Image>();
    go->SetActive(false);
    auto* uv = go->AddComponent<SpriteUVAnimation>();
    uv->m_vSpeed = {-4, 0};
    uv->m_vDelayBoundaries = {1, 1};
    go->SetActive(true);

    EXPECT_TRUE(uv->Shown());
    EXPECT_EQ(uv->StartOffset(), (engine::Vector2{1, 0}));
    EXPECT_EQ(uv->EndOffset(), (engine::Vector2{-1, 0}));
    EXPECT_FLOAT_EQ(img->TextureOffset().x, 1);
    e.Run(16);  // 2 units at 4 a second take half a second: a quarter second is half way
    EXPECT_NEAR(img->TextureOffset().x, 0.0f, 0.07f);
    e.Run(20);
    EXPECT_FLOAT_EQ(img->TextureOffset().x, -1);  // at the end, never past it
    e.Run(32);
    EXPECT_FLOAT_EQ(img->TextureOffset().x, -1);  // resting
    e.Run(40);
    EXPECT_GT(img->TextureOffset().x, -1);  // the next pass began from the start

    uv->Stop();
    EXPECT_FALSE(uv->Shown());
    EXPECT_FLOAT_EQ(img->TextureOffset().x, 1);
    e.Run(10);
    EXPECT_FLOAT_EQ(img->TextureOffset().x, 1);
}

}  // namespace
}  // namespace calyx
