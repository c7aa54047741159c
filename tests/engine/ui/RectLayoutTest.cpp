#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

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

// The per-frame pass is skipped while no layout input changed. Two copies of one tree get
// the same changes; one is laid out in full right after each change: after a frame both
// must agree bit for bit.
namespace {
struct LayoutTree {
    Engine engine;
    Canvas* canvas = nullptr;
    RectTransform *root = nullptr, *panel = nullptr, *bar = nullptr, *icon = nullptr, *side = nullptr;
    LayoutTree() {
        engine.Screen().SetSize(1920, 1080);
        canvas = Canvas::Create(engine);
        root = canvas->GetRectTransform();
        panel = MakeRect(engine, root, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {}});
        bar = MakeRect(engine, panel, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, -10}});
        icon = MakeRect(engine, bar, "Icon", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {64, 64}, {-8, 0}});
        side = MakeRect(engine, root, "Side", {{0, 0}, {0, 1}, {0, 0.5f}, {300, 0}, {20, 0}});
        engine.Step();
    }
    std::vector<std::array<float, 10>> Placements() const {
        std::vector<std::array<float, 10>> out;
        for (const RectTransform* rt : {root, panel, bar, icon, side}) {
            if (!rt) continue;
            const Transform* t = rt->GetTransform();
            Vector3 p = t->LocalPosition(), s = t->LocalScale();
            Quaternion q = t->LocalRotation();
            out.push_back({p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
        }
        return out;
    }
};
}  // namespace

TEST(RectLayoutTest, FramePassSeesEveryChangeOfItsInputs) {
    struct Change {
        const char* what;
        std::function<void(LayoutTree&)> apply;
    } const changes[] = {
        {"icon moved through its Transform", [](LayoutTree& t) { t.icon->GetTransform()->SetLocalPosition({5, 7, 0}); }},
        {"panel resized", [](LayoutTree& t) { t.panel->SetSizeDelta({-300, -200}); }},
        {"panel moved", [](LayoutTree& t) { t.panel->SetAnchoredPosition({30, -40}); }},
        {"bar moved and its panel resized", [](LayoutTree& t) {
             t.bar->SetAnchoredPosition({-8, 4});
             t.panel->SetSizeDelta({-260, -180});
         }},
        {"bar re-anchored", [](LayoutTree& t) { t.bar->SetAnchors({0.25f, 1}, {0.75f, 1}); }},
        {"icon moved under the side", [](LayoutTree& t) { t.icon->GetTransform()->SetParent(t.side->GetTransform(), false); }},
        {"side resized", [](LayoutTree& t) { t.side->SetSizeDelta({360, -20}); }},
        {"screen resized", [](LayoutTree& t) { t.engine.Screen().SetSize(1280, 720); }},
        {"canvas matches the height", [](LayoutTree& t) { t.canvas->SetMatchWidthOrHeight(1.0f); }},
        {"root canvas turned and scaled by hand",
         [](LayoutTree& t) {
             t.root->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
             t.root->GetTransform()->SetLocalScale({3, 3, 3});
         }},
        {"side resized while hidden",
         [](LayoutTree& t) {
             t.side->GetGameObject()->SetActive(false);
             t.side->SetSizeDelta({500, -40});
             t.side->GetGameObject()->SetActive(true);
         }},
        {"icon moved while hidden", [](LayoutTree& t) {
             t.side->GetGameObject()->SetActive(false);
             t.icon->GetTransform()->SetLocalPosition({-3, 11, 0});
             t.side->GetGameObject()->SetActive(true);
         }},
        {"side moved while hidden", [](LayoutTree& t) {
             t.side->GetGameObject()->SetActive(false);
             t.side->SetAnchoredPosition({12, 9});
             t.side->GetGameObject()->SetActive(true);
         }},
        {"side resized again", [](LayoutTree& t) { t.side->SetSizeDelta({200, 10}); }},
        {"panel loses its rect",
         [](LayoutTree& t) {
             t.engine.DestroyImmediate(t.panel);
             t.panel = nullptr;  // gone with the next step
         }},
        {"bar moved through its Transform", [](LayoutTree& t) { t.bar->GetTransform()->SetLocalPosition({1, 2, 0}); }},
        {"icon gets a new parent rect", [](LayoutTree& t) {
             GameObject* holder = t.engine.CreateGameObject("Holder", t.root->GetTransform());
             t.icon->GetTransform()->SetParent(holder->GetTransform(), false);
             holder->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
         }},
        {"screen resized again", [](LayoutTree& t) { t.engine.Screen().SetSize(2560, 1440); }},
    };
    LayoutTree framed, full;
    for (const Change& c : changes) {
        c.apply(framed);
        c.apply(full);
        full.canvas->UpdateLayout();
        framed.engine.Step();
        full.engine.Step();
        EXPECT_EQ(framed.Placements(), full.Placements()) << c.what;
    }
}

// The kept root canvas must follow every change of the chain above the element.
TEST(CanvasScaleTest, RootCanvasCacheFollowsParentsAndCanvasesAddedOrRemoved) {
    Engine engine;
    Canvas* a = Canvas::Create(engine, "A");
    Canvas* b = Canvas::Create(engine, "B");
    RectTransform* mid = MakeRect(engine, a, "Mid", {});
    RectTransform* leaf = MakeRect(engine, mid, "Leaf", {});
    GameObject& o = *leaf->GetGameObject();
    // Deeper than the chain the cache keeps.
    std::vector<RectTransform*> deep{MakeRect(engine, nullptr, "Deep0", {})};
    for (int i = 1; i < 20; ++i) deep.push_back(MakeRect(engine, deep.back(), "Deep" + std::to_string(i), {}));
    RootCanvasCache cache;
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing changed", [] {}},
        {"middle moved under B", [&] { mid->GetTransform()->SetParent(b->GetTransform(), false); }},
        {"leaf moved to A", [&] { o.GetTransform()->SetParent(a->GetTransform(), false); }},
        {"leaf detached", [&] { o.GetTransform()->SetParent(nullptr, false); }},
        {"leaf under the middle again", [&] { o.GetTransform()->SetParent(mid->GetTransform(), false); }},
        {"canvas added on the middle", [&] { mid->GetGameObject()->AddComponent<Canvas>(); }},
        {"canvas B destroyed", [&] { engine.DestroyImmediate(b); }},
        {"the middle's canvas destroyed", [&] { engine.DestroyImmediate(mid->GetGameObject()->GetComponent<Canvas>()); }},
        {"canvas on the leaf", [&] { o.AddComponent<Canvas>(); }},
        {"leaf at the bottom of a deep chain", [&] { o.GetTransform()->SetParent(deep.back()->GetTransform(), false); }},
        {"canvas at the top of the deep chain", [&] { deep.front()->GetGameObject()->AddComponent<Canvas>(); }},
        {"the leaf's canvas destroyed", [&] { engine.DestroyImmediate(o.GetComponent<Canvas>()); }},
        {"the deep chain's top under A", [&] { deep.front()->GetTransform()->SetParent(a->GetTransform(), false); }},
        {"the deep chain's top canvas destroyed",
         [&] { engine.DestroyImmediate(deep.front()->GetGameObject()->GetComponent<Canvas>()); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        EXPECT_EQ(cache.Of(o), Canvas::RootCanvasOf(o)) << what;
        EXPECT_EQ(cache.Of(o), Canvas::RootCanvasOf(o)) << what << " (asked twice)";
    }
}

// Rects are kept between queries: after each change, every rect of a tree asked all along must
// equal the rect of a fresh tree that got the same changes and is asked only once.
TEST(RectLayoutTest, KeptRectsFollowEverySizeInput) {
    using Apply = std::function<void(LayoutTree&)>;
    const std::vector<std::pair<const char*, Apply>> changes = {
        {"panel resized", [](LayoutTree& t) { t.panel->SetSizeDelta({-300, -200}); }},
        {"bar re-anchored", [](LayoutTree& t) { t.bar->SetAnchors({0.25f, 1}, {0.75f, 1}); }},
        {"bar's pivot", [](LayoutTree& t) { t.bar->SetPivot({0, 0}); }},
        {"screen resized", [](LayoutTree& t) { t.engine.Screen().SetSize(1280, 720); }},
        {"canvas matches the height", [](LayoutTree& t) { t.canvas->SetMatchWidthOrHeight(1.0f); }},
        {"canvas reference", [](LayoutTree& t) { t.canvas->SetReferenceResolution({1280, 720}); }},
        {"icon moved under the side", [](LayoutTree& t) { t.icon->GetTransform()->SetParent(t.side->GetTransform(), false); }},
        {"side sized along its anchors", [](LayoutTree& t) { t.side->SetSizeWithCurrentAnchors(true, 50); }},
        {"bar moved to the root", [](LayoutTree& t) { t.bar->GetTransform()->SetParent(t.root->GetTransform(), false); }},
        {"panel loses its rect", [](LayoutTree& t) {
             t.engine.DestroyImmediate(t.panel);
             t.panel = nullptr;
         }},
        {"side gets a canvas of its own", [](LayoutTree& t) { t.side->GetGameObject()->AddComponent<Canvas>(); }},
        {"side leaves the tree", [](LayoutTree& t) { t.side->GetTransform()->SetParent(nullptr, false); }},
    };
    LayoutTree asked;
    auto rects = [](const LayoutTree& t) {
        std::vector<std::array<float, 4>> out;
        for (const RectTransform* rt : {t.root, t.panel, t.bar, t.icon, t.side})
            if (rt) {
                const Rect r = rt->GetRect();
                out.push_back({r.x, r.y, r.width, r.height});
            }
        return out;
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        rects(asked);
        changes[i].second(asked);
        LayoutTree fresh;
        for (std::size_t j = 0; j <= i; ++j) changes[j].second(fresh);
        EXPECT_EQ(rects(asked), rects(fresh)) << changes[i].first;
    }
}

// Setting anchors, pivot and size at once leaves every element bit for bit where the three
// setters one after another leave it: fresh elements, elements whose Transform was moved by
// hand first, under stretched, turned and scaled parents, and after the next frame's pass.
TEST(RectLayoutTest, ShapeAtOnceMatchesTheSettersOneAfterAnother) {
    struct Case {
        RectSpec parent, child, shape;
        bool movedFirst;
    };
    const std::vector<Case> cases = {
        {{}, {}, {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 7}}, false},
        {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -30}, {}}, {}, {{0.2f, 0.1f}, {0.9f, 0.7f}, {0.3f, 0.8f}, {-3, 11}, {}}, false},
        {{{1, 0}, {1, 0}, {1, 0}, {333, 77}, {-12.5f, 9}}, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {10, 10}, {1, -1}},
         {{0.25f, 0.75f}, {0.25f, 0.75f}, {0.1f, 0.9f}, {64.25f, 18.5f}, {-7.75f, 3.125f}}, true},
        {{{0, 0.5f}, {1, 0.5f}, {0, 0}, {-1, 50}, {3, 4}}, {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}}, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Engine engine;
        Canvas* canvas = Canvas::Create(engine);
        auto* root = canvas->GetRectTransform();
        std::array<RectTransform*, 2> parents{}, children{};
        for (std::size_t k = 0; k < 2; ++k) {
            parents[k] = MakeRect(engine, root, "Parent", c.parent);
            parents[k]->SetLocalRotationZ(30);
            parents[k]->SetLocalScale({1.5f, 0.75f, 1});
            children[k] = MakeRect(engine, parents[k], "Child", c.child);
            if (c.movedFirst) children[k]->GetTransform()->SetLocalPosition({17.25f, -4.5f, 2});
        }
        const RectSpec& s = c.shape;
        children[0]->SetAnchors(s.anchorMin, s.anchorMax);
        children[0]->SetPivot(s.pivot);
        children[0]->SetSizeDelta(s.sizeDelta);
        children[1]->SetShape(s.anchorMin, s.anchorMax, s.pivot, s.sizeDelta);
        auto same = [&](const char* when) {
            const Vector3 a = children[0]->GetTransform()->LocalPosition();
            const Vector3 b = children[1]->GetTransform()->LocalPosition();
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "case " << i << " " << when;
            const Vector2 pa = children[0]->AnchoredPosition(), pb = children[1]->AnchoredPosition();
            EXPECT_TRUE(pa.x == pb.x && pa.y == pb.y) << "case " << i << " " << when;
            const Rect ra = children[0]->GetRect(), rb = children[1]->GetRect();
            EXPECT_TRUE(ra.x == rb.x && ra.y == rb.y && ra.width == rb.width && ra.height == rb.height)
                << "case " << i << " " << when;
        };
        same("at once");
        children[0]->SetAnchoredPosition(s.position);
        children[1]->SetAnchoredPosition(s.position);
        same("placed");
        engine.Step();
        same("after a frame");
    }
}
