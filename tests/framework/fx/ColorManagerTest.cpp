#include "framework/calyx/fx/ColorManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

namespace calyx {
namespace {

constexpr float kStep = 0.125f;

class ColorManagerTest : public ::testing::Test {
protected:
    ColorManagerTest() : engine(std::make_unique<engine::FixedClock>(kStep)) {
        engine.CreateGameObject("Colors")->AddComponent<ColorManager>();
        sprite = engine.CreateGameObject("Sprite")->AddComponent<engine::SpriteRenderer>();
    }
    engine::Engine engine;
    engine::SpriteRenderer* sprite;
};

TEST_F(ColorManagerTest, ColourFadesLinearlyAndEndsExactlyOnTheDestination) {
    int calls = 0;
    const engine::Color from{0, 0, 0, 1}, to{1, 0.5f, 0, 0};
    ColorManager::ChangeColorOverTime(sprite, from, to, 1.0f, [&] { ++calls; });
    EXPECT_EQ(sprite->GetColor(), from);
    engine.Run(4);  // 0.5 s
    EXPECT_EQ(sprite->GetColor(), (engine::Color{0.5f, 0.25f, 0, 0.5f}));
    engine.Run(4);
    EXPECT_EQ(calls, 0);  // elapsed = time still shows one last step
    engine.Run(1);
    EXPECT_EQ(sprite->GetColor(), to);
    EXPECT_EQ(calls, 1);
}

TEST_F(ColorManagerTest, AlphaFadeKeepsTheTintAndStartsFromTheCurrentAlpha) {
    sprite->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    ColorManager::ChangeAlphaOvertime(sprite, 0.0f, 0.5f);
    engine.Run(2);
    EXPECT_EQ(sprite->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    engine.Run(3);
    EXPECT_EQ(sprite->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST_F(ColorManagerTest, SpriteDestroyedMidFadeStillCallsBackAndStoppingClearsTheHandle) {
    int calls = 0;
    ColorManager::ChangeAlphaOvertime(sprite, 1.0f, 0.0f, 1.0f, [&] { ++calls; });
    engine.Run(2);
    engine.DestroyImmediate(sprite->GetGameObject());
    engine.Run(2);
    EXPECT_EQ(calls, 1);

    engine::SpriteRenderer* other = engine.CreateGameObject("Other")->AddComponent<engine::SpriteRenderer>();
    engine::RoutineHandle h = ColorManager::ChangeAlphaOvertime(other, 0.0f, 1.0f, [&] { ++calls; });
    ASSERT_TRUE(h);
    ColorManager::StopRoutine(h);
    EXPECT_FALSE(h);
    engine.Run(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other->GetColor().a, 1.0f);
}

TEST_F(ColorManagerTest, ThePaletteComesFromTheFirstManager) {
    EXPECT_EQ(ColorManager::Settings().Purple(), (engine::Color{82.0f / 255.0f, 38.0f / 255.0f, 99.0f / 255.0f, 1}));
    EXPECT_EQ(ColorManager::Settings().UiInactive(), (engine::Color{0.4f, 0.4f, 0.4f, 1}));
    EXPECT_TRUE(ColorManager::IsInitializated());
}

}  // namespace
}  // namespace calyx
