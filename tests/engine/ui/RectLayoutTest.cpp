#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::MakeRect;
using uitest::RectSpec;

namespace {

void ExpectRect(const Rect& a, const Rect& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.width, b.width, tol) << what;
    EXPECT_NEAR(a.height, b.height, tol) << what;
}

struct Resolution {
    int w, h;
};
const Resolution kResolutions[] = {{1920, 1080}, {1280, 720}, {2560, 1440}, {720, 1280}};

}  // namespace

TEST(CanvasScaleTest, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        Vector2 screen;
        float match, scale;
    } const cases[] = {
        {{1920, 1080}, 0.0f, 1.0f},      {{1920, 1080}, 1.0f, 1.0f},
        {{1280, 720}, 0.0f, 2.0f / 3},   {{1280, 720}, 0.5f, 2.0f / 3},   {{1280, 720}, 1.0f, 2.0f / 3},
        {{2560, 1440}, 0.5f, 4.0f / 3},  {{3840, 1080}, 0.5f, 1.41421f},  // 2 wide, 1 high
        {{720, 1280}, 0.0f, 0.375f},     {{720, 1280}, 1.0f, 1280.0f / 1080}, {{720, 1280}, 0.5f, 0.66667f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1920, 1080}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(RectLayoutTest, AnchoredElementsKeepTheirPlaceOnEveryResolution) {
    Engine engine;
    Canvas* canvas = Canvas::Create(engine);
    canvas->SetMatchWidthOrHeight(0.5f);
    auto* root = canvas->GetRectTransform();
    // Lower-left corner button, top bar stretched across the width, centred panel.
    RectTransform* corner = MakeRect(engine, root, "Corner", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {20, 30}});
    RectTransform* bar = MakeRect(engine, root, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {-40, 80}, {0, -10}});
    RectTransform* panel = MakeRect(engine, root, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {50, 0}});

    for (const Resolution& r : kResolutions) {
        engine.Screen().SetSize(r.w, r.h);
        const std::string where = std::to_string(r.w) + "x" + std::to_string(r.h);
        const float s = canvas->ScaleFactor();
        const Vector2 size = canvas->CanvasSize();
        EXPECT_NEAR(size.x * s, r.w, 1e-2f) << where;
        EXPECT_NEAR(size.y * s, r.h, 1e-2f) << where;
        ExpectRect(root->ScreenRect(), {0, 0, float(r.w), float(r.h)}, 0.05f, where + " canvas");

        ExpectRect(corner->CanvasRect(), {20, 30, 200, 100}, 0.02f, where + " corner");
        ExpectRect(corner->ScreenRect(), {20 * s, 30 * s, 200 * s, 100 * s}, 0.05f, where + " corner px");
        ExpectRect(bar->CanvasRect(), {20, size.y - 10 - 80, size.x - 40, 80}, 0.02f, where + " bar");
        ExpectRect(panel->CanvasRect(), {size.x / 2 + 50 - 300, size.y / 2 - 200, 600, 400}, 0.02f, where + " panel");
        // Anchored values are what was authored, whatever the screen.
        EXPECT_EQ(corner->AnchoredPosition(), (Vector2{20, 30})) << where;
        EXPECT_EQ(bar->AnchoredPosition(), (Vector2{0, -10})) << where;
    }
}

TEST(RectLayoutTest, NestedRectsComposeAnchorsPivotsRotationAndScale) {
    Engine engine;
    Canvas* canvas = Canvas::Create(engine);
    auto* root = canvas->GetRectTransform();
    // A 400x200 panel with its lower-left at canvas (100, 100).
    RectTransform* panel = MakeRect(engine, root, "Panel", {{0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100}});
    // Child stretched over the right half of the panel with a 10-unit margin.
    RectTransform* half = MakeRect(engine, panel, "Half", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {}});
    EXPECT_EQ(half->GetRect().Size(), (Vector2{180, 180}));
    ExpectRect(half->CanvasRect(), {310, 110, 180, 180}, 1e-3f, "half");
    // Grandchild centred in it, top-right pivot.
    RectTransform* dot = MakeRect(engine, half, "Dot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {20, 10}, {}});
    ExpectRect(dot->CanvasRect(), {380, 190, 20, 10}, 1e-3f, "dot");

    // The panel grows: stretched children follow, the anchored positions stay.
    panel->SetSizeDelta({600, 200});
    ExpectRect(half->CanvasRect(), {410, 110, 280, 180}, 1e-3f, "half after resize");
    ExpectRect(dot->CanvasRect(), {530, 190, 20, 10}, 1e-3f, "dot after resize");

    // Scale and turn the panel about its pivot (its lower-left corner).
    panel->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->CanvasRect(), {100, 100, 300, 100}, 1e-3f, "scaled");
    panel->SetLocalScale({1, 1, 1});
    panel->SetLocalRotationZ(90);
    auto c = panel->GetWorldCorners();  // lower left stays, upper right goes to (-200, +600)
    EXPECT_NEAR(c[0].x, 100, 1e-2f);
    EXPECT_NEAR(c[0].y, 100, 1e-2f);
    EXPECT_NEAR(c[2].x, 100 - 200, 1e-2f);
    EXPECT_NEAR(c[2].y, 100 + 600, 1e-2f);
    // A point inside the turned panel hits it; one where it was before does not.
    EXPECT_TRUE(panel->ContainsScreenPoint({50, 300}));
    EXPECT_FALSE(panel->ContainsScreenPoint({300, 150}));
}

TEST(RectLayoutTest, MovingTheTransformDirectlyBecomesTheAnchoredPosition) {
    Engine engine;
    Canvas* canvas = Canvas::Create(engine);
    auto* root = canvas->GetRectTransform();
    RectTransform* a = MakeRect(engine, root, "A", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 10}});
    RectTransform* b = MakeRect(engine, root, "B", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-100, -100}});

    // Re-parent A under B keeping its place on screen: its anchored position is now B-relative.
    Rect before = a->ScreenRect();
    a->GetTransform()->SetParent(b->GetTransform(), true);
    ExpectRect(a->ScreenRect(), before, 1e-3f, "kept on screen");
    Vector2 bLowerLeft = b->CanvasRect().Min();
    Vector2 ap = a->AnchoredPosition();
    EXPECT_NEAR(ap.x, 10 - bLowerLeft.x, 1e-3f);
    EXPECT_NEAR(ap.y, 10 - bLowerLeft.y, 1e-3f);

    // Back under the root keeping local values: the anchored position carries over.
    a->GetTransform()->SetParent(root->GetTransform(), false);
    a->SetAnchoredPosition({0, 0});
    ExpectRect(a->CanvasRect(), {0, 0, 100, 100}, 1e-3f, "at the origin");
}
