/*
 * Checks the layout helpers against an engine whose clock moves 1/64 s per step, so expected times
 * become step counts. The Layout fixture builds rects under one canvas, and Scrolling extends it
 * with a view, a column of ten items and the component that centres them. Components under test
 * are added to inactive objects, which leaves room to set their fields before activation starts
 * them. The tests then drive them by calls and steps and read back anchors, scroll position or
 * colour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "framework/calyx/fx/Fader.h"
#include "framework/calyx/ui/SafeAreaPanel.h"
#include "framework/calyx/ui/ScrollRectEnsureVisible.h"

namespace calyx {
namespace {

using engine::Vector2;
using C = SafeAreaPanel::Constraint;

// A power of two, so adding up steps is exact: 0.5 s is reached on step 32, not one step early or
// late.
constexpr float kStep = 1.0f / 64.0f;

class Layout : public ::testing::Test {
protected:
    Layout() : e(std::make_unique<engine::FixedClock>(kStep)) { canvas = engine::Canvas::Create(e); }
    // A null parent means the canvas. With both anchors on one point, as for the scroll items,
    // size is the full size of the rect.
    engine::RectTransform* Rect(const std::string& name, engine::Component* parent, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 size = {}, Vector2 pivot = {0.5f, 0.5f}) {
        engine::GameObject* go = e.CreateGameObject(name, (parent ? parent : canvas)->GetTransform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        return rt;
    }
    SafeAreaPanel* Panel(C h, C v) {
        engine::RectTransform* rt = Rect("Panel", nullptr, {0, 0}, {1, 1});
        // Activation applies the constraints, so both must be set while the object is still
        // inactive.
        rt->GetGameObject()->SetActive(false);
        auto* p = rt->GetGameObject()->AddComponent<SafeAreaPanel>();
        p->m_HorizontalConstraintType = h;
        p->m_VerticalConstraintType = v;
        rt->GetGameObject()->SetActive(true);
        return p;
    }
    engine::Engine e;
    engine::Canvas* canvas = nullptr;
};

TEST_F(Layout, SafeAreaPanelsKeepClearOfTheNotchWithoutAddingUp) {
    e.Screen().SetSize(2000, 1000);
    engine::SafeArea& area = engine::SafeArea::Of(e);

    // The whole screen is safe: authored anchors, whatever the constraints.
    for (C c : {C::SNAP, C::PUSH, C::ENLARGE}) {
        auto* rt = Panel(c, c)->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rt->AnchorMin(), (Vector2{0, 0}));
        EXPECT_EQ(rt->AnchorMax(), (Vector2{1, 1}));
    }

    // A 100-pixel notch on the left.
    area.Set({100, 0, 1900, 1000});
    // SNAP moves just the edge beside the notch: 100 of 2000 pixels puts the left anchor at 0.05,
    // and the right one stays at 1.
    auto* rt = Panel(C::SNAP, C::NONE)->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rt->AnchorMin().x, 0.05f);
    EXPECT_FLOAT_EQ(rt->AnchorMax().x, 1);

    // PUSH shifts both anchors by the same 0.05, so the panel keeps its width and runs past the
    // right edge to 1.05.
    auto* pushed = Panel(C::PUSH, C::NONE)->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(pushed->AnchorMin().x, 0.05f);
    EXPECT_FLOAT_EQ(pushed->AnchorMax().x, 1.05f);

    // Turning the device to the other side re-applies from the authored anchors.
    area.Set({0, 0, 1900, 1000});
    area.SetOrientation(engine::DeviceOrientation::LandscapeRight);
    e.Step();
    // The free strip is now on the right. Had the new inset been added to the old result, the left
    // anchor would still be 0.05.
    EXPECT_FLOAT_EQ(rt->AnchorMin().x, 0);
    EXPECT_FLOAT_EQ(rt->AnchorMax().x, 0.95f);
    // Counted from the authored 0 and 1, a shift of -0.05 gives -0.05 and 0.95. Counted from the
    // earlier 0.05 and 1.05 it would give 0 and 1.
    EXPECT_FLOAT_EQ(pushed->AnchorMin().x, -0.05f);
    EXPECT_FLOAT_EQ(pushed->AnchorMax().x, 0.95f);
}

class Scrolling : public Layout {
protected:
    Scrolling() {
        // A 200x100 view over a 200x1000 column of items 100 high, from the top.
        view = Rect("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
        // The top-left pivot sits on the view's top-left corner, so depth down the column is a
        // negative y: item 3 lies at -300.
        content = Rect("Content", view, {0, 1}, {0, 1}, {200, 1000}, {0, 1});
        for (int i = 0; i < 10; ++i) {
            items[i] = Rect("Item" + std::to_string(i), content, {0, 1}, {0, 1}, {200, 100}, {0, 1});
            items[i]->SetAnchoredPosition({0, -100.0f * i});
        }
        scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
        // The view goes off again so that maskTransform is set before the new component starts.
        view->GetGameObject()->SetActive(false);
        ensure = view->GetGameObject()->AddComponent<ScrollRectEnsureVisible>();
        ensure->maskTransform = view;
        view->GetGameObject()->SetActive(true);
        e.Step();
    }
    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::RectTransform* items[10] = {};
    engine::ScrollRect* scroll = nullptr;
    ScrollRectEnsureVisible* ensure = nullptr;
};

TEST_F(Scrolling, AnItemComesToTheMiddleEasedOrAtOnce) {
    // With no scroll time the move is a jump, so the position can be checked after a single step.
    ensure->m_fCenterOnItemScrollTime = 0;
    ensure->CenterOnItem(items[0]);  // already at the top: stays
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4f);

    // Centring moves the content by 550 - 50 = 500 of the 900 units it can travel, which is about
    // 0.444 on a scale where 1 is the top.
    ensure->CenterOnItem(items[5]);
    e.Step();
    // Item 5 spans 500..600 below the top: its middle at the view's middle.
    const float expected = 1 - (550.0f - 50.0f) / 900.0f;
    EXPECT_NEAR(scroll->NormalizedPosition().y, expected, 1e-4f);

    ensure->m_fCenterOnItemScrollTime = 0.25f;
    // Item 9 has its middle at 950, so it asks for an offset of 900, the whole travel, and the
    // target is 0.
    ensure->CenterOnItem(items[9]);  // past the end: clamped to the bottom
    e.Step();
    // One step into a 0.25 s scroll the content must still be short of the bottom, which tells
    // easing from a jump. The next 20 steps outlast the 16 that the scroll needs.
    EXPECT_GT(scroll->NormalizedPosition().y, 0.001f);
    e.Run(20);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f);
}

TEST_F(Layout, GraphicFadesTakeTimeByTheDistanceAndSwitchOffWhenClear) {
    auto* rt = Rect("Logo", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    rt->GetGameObject()->SetActive(false);
    auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
    auto* fader = rt->GetGameObject()->AddComponent<GraphicFader>();
    rt->GetGameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(img->GetColor().a, 0);  // starts transparent

    // From 0 to 1 is the full distance, so the fade takes the full 0.5 s: still running after 31
    // steps, done on the 32nd.
    fader->FadeIn(0.5f);
    e.Run(31);
    EXPECT_TRUE(fader->IsFading());
    e.Step();
    EXPECT_FALSE(fader->IsFading());
    EXPECT_FLOAT_EQ(img->GetColor().a, 1);

    // Alpha goes from 1 to 0.5, so the 0.5 s shrinks to 0.25 s, or 16 steps.
    fader->FadeTo(0.5f, 0.5f);  // half the distance: half the time
    e.Run(15);
    EXPECT_TRUE(fader->IsFading());
    e.Step();
    EXPECT_FLOAT_EQ(img->GetColor().a, 0.5f);
    fader->FadeTo(0.5f, 0.5f);  // already there: nothing
    EXPECT_FALSE(fader->IsFading());

    fader->FadeOut(0.1f, false);
    // 0.1 s is 6.4 steps, so eight are enough to finish and switch the object off.
    e.Run(8);
    EXPECT_FALSE(rt->GetGameObject()->ActiveSelf());

    // Pointed at another graphic after creation: that one's colour is what a fade returns to.
    auto* other = Rect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f})->GetGameObject()->AddComponent<engine::Image>();
    other->SetColor({1, 0, 0, 0.8f});
    rt->GetGameObject()->SetActive(true);  // the fader itself runs again
    // Taking over a graphic hides it at once but remembers its alpha of 0.8, which is then the
    // fully visible value instead of 1.
    fader->SetGraphic(other);
    EXPECT_FLOAT_EQ(other->GetColor().a, 0);
    fader->SetVisible(true);
    EXPECT_FLOAT_EQ(other->GetColor().a, 0.8f);
    fader->SetVisible(false);
    fader->FadeIn(0.25f, false);
    e.Run(20);
    EXPECT_FLOAT_EQ(other->GetColor().a, 0.8f);
    EXPECT_FLOAT_EQ(other->GetColor().r, 1);
}

TEST_F(Layout, AFaderFollowsItsCurvesAndAHideTakesOverAShow) {
    engine::GameObject* go = e.CreateGameObject("Fade");
    go->SetActive(false);
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    auto* fader = go->AddComponent<Fader>();
    fader->m_crvFadeIn = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
    fader->m_crvFadeOut = engine::AnimationCurve::Linear(0, 1, 0.25f, 0);
    go->SetActive(true);
    fader->Show();
    // 16 steps are 0.25 s, halfway along the fade-in curve. A step changes alpha by about 0.03, so
    // the tolerance allows for one step of difference.
    e.Run(16);
    EXPECT_TRUE(fader->IsFadingIn());
    EXPECT_NEAR(mesh->GetColor().a, 0.5f, 0.05f);
    // The show is only half done here. Hide must end it at once, and the 0.25 s fade-out then fits
    // within the 20 steps.
    fader->Hide();
    EXPECT_FALSE(fader->IsFadingIn());
    e.Run(20);
    EXPECT_FALSE(fader->IsFadingOut());
    EXPECT_FLOAT_EQ(mesh->GetColor().a, 0);
}

}  // namespace
}  // namespace calyx
