#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::MakeRect;

namespace {

struct ScrollFixture {
    ScrollFixture() {
        canvas = Canvas::Create(engine);
        // A 200x100 view; content 600x400 anchored at the view's top left.
        view = MakeRect(engine, canvas->GetRectTransform(), "View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {}});
        content = MakeRect(engine, view, "Content", {{0, 1}, {0, 1}, {0, 1}, {600, 400}, {}});
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
    }
    Engine engine;
    Canvas* canvas;
    RectTransform* view;
    RectTransform* content;
    ScrollRect* scroll;
};

}  // namespace

TEST(ScrollRectTest, NormalisedPositionAndContentPositionAgree) {
    ScrollFixture f;
    // Content's top left at the view's top left: scrolled to the top and the left.
    EXPECT_NEAR(f.scroll->NormalizedPosition().x, 0, 1e-5f);
    EXPECT_NEAR(f.scroll->NormalizedPosition().y, 1, 1e-5f);

    struct Case {
        Vector2 normalized, anchored;
    } const cases[] = {
        {{0, 1}, {0, 0}},        // top left
        {{1, 1}, {-400, 0}},     // right edge: 600 - 200 hidden
        {{0, 0}, {0, 300}},      // bottom: 400 - 100 hidden
        {{0.5f, 0.5f}, {-200, 150}},
    };
    for (const Case& c : cases) {
        f.scroll->SetNormalizedPosition(c.normalized);
        EXPECT_NEAR(f.content->AnchoredPosition().x, c.anchored.x, 1e-3f);
        EXPECT_NEAR(f.content->AnchoredPosition().y, c.anchored.y, 1e-3f);
        f.content->SetAnchoredPosition(c.anchored);
        EXPECT_NEAR(f.scroll->NormalizedPosition().x, c.normalized.x, 1e-5f);
        EXPECT_NEAR(f.scroll->NormalizedPosition().y, c.normalized.y, 1e-5f);
    }

    // Elastic lets a set position overshoot; clamped keeps it in range.
    f.scroll->SetHorizontalNormalizedPosition(1.5f);
    EXPECT_NEAR(f.scroll->HorizontalNormalizedPosition(), 1.5f, 1e-5f);
    f.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    f.scroll->SetHorizontalNormalizedPosition(1.5f);
    EXPECT_NEAR(f.scroll->HorizontalNormalizedPosition(), 1.0f, 1e-5f);

    // Content that fits the view has no range.
    f.content->SetSizeDelta({100, 50});
    f.content->SetAnchoredPosition({0, 0});
    EXPECT_EQ(f.scroll->NormalizedPosition().x, 0.0f);
}

TEST(ScrollRectTest, MaskOnTheViewportClipsTheDrawList) {
    ScrollFixture f;
    f.view->GetGameObject()->AddComponent<RectMask>();
    auto* inside = uitest::MakeImage(f.engine, f.content, "Inside", {50, 50});
    inside->GetRectTransform()->SetAnchors({0, 1}, {0, 1});
    inside->GetRectTransform()->SetAnchoredPosition({50, -50});
    auto* below = uitest::MakeImage(f.engine, f.content, "Below", {50, 50});
    below->GetRectTransform()->SetAnchors({0, 1}, {0, 1});
    below->GetRectTransform()->SetAnchoredPosition({50, -300});

    std::vector<UIDrawItem> items;
    UIDrawList::Build(f.engine, items);
    ASSERT_EQ(items.size(), 1u);  // "Below" lies wholly outside the mask
    EXPECT_EQ(items[0].image, inside);
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clipRect, f.scroll->ClipRect());
    EXPECT_EQ(f.scroll->ClipRect(), (Rect{860, 490, 200, 100}));
    // The item at (50, -50) from the view's top left, 50 wide, on screen.
    EXPECT_EQ(items[0].ToScreen({-25, -25}), (Vector2{860 + 25, 590 - 75}));
    // Scrolled down, the lower item shows and the upper one is culled.
    f.scroll->SetVerticalNormalizedPosition(0);
    UIDrawList::Build(f.engine, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].image, below);
}
