/*
 * Checks the timed UI helpers by stepping an engine whose clock advances a fixed amount per step,
 * so a duration turns into an exact number of frames. The tests build rects, images or texts under
 * one canvas, start a helper, run frames and then look at the result, usually together with the
 * completion callback. The helpers are static calls served by a UIUtilities component in the
 * engine, so that host has to exist before an animation starts. The last two tests cover helpers
 * that need no frames: row layout and explicit navigation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/calyx/ui/UIUtilities.h"

namespace calyx {
namespace {

using engine::AnimationCurve;
using engine::Vector2;

constexpr float kStep = 1.0f / 64.0f;  // exact in binary: 32 steps are exactly 0.5 s

class Utilities : public ::testing::Test {
protected:
    // The reset comes first so the new component takes over as host with nothing left from an
    // earlier test.
    Utilities() : e(std::make_unique<engine::FixedClock>(kStep)) {
        UIUtilities::ResetForTests();
        e.CreateGameObject("UIUtilities")->AddComponent<UIUtilities>();
        canvas = engine::Canvas::Create(e);
    }
    // This body runs before the members are destroyed, so the shared state is dropped while the
    // engine still exists.
    ~Utilities() override { UIUtilities::ResetForTests(); }

    engine::RectTransform* Rect(const std::string& name, Vector2 pos = {}) {
        engine::GameObject* go = e.CreateGameObject(name, canvas->GetTransform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({100, 50});
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Sprites are named f0, f1 and so on, which is what FrameIndex reads back.
    SpriteAnimationDataPtr Frames(int n, int fps) {
        auto d = std::make_shared<SpriteAnimationData>();
        for (int i = 0; i < n; ++i) d->m_asFrames.push_back(std::make_shared<engine::Sprite>("f" + std::to_string(i)));
        d->m_iFPS = static_cast<std::int16_t>(fps);
        return d;
    }
    // Reads only the last character of the path, so it tells frames apart for sequences of at most
    // ten.
    int FrameIndex(const engine::Image* img) { return img->GetSprite()->Path().back() - '0'; }

    engine::Engine e;
    engine::Canvas* canvas = nullptr;
};

TEST_F(Utilities, ARelativeSlideEndsExactlyAtItsDurationEvenWithTimeStopped) {
    // A time scale of 0 must give the same frame count as 1, which shows that the slide does not
    // follow scaled time.
    for (float scale : {1.0f, 0.0f}) {
        e.Time().SetTimeScale(scale);
        engine::RectTransform* rt = Rect("Panel", {10, 20});
        int calls = 0;
        // With false, the curve's value is added to the starting position: y goes from 20 to 20 +
        // 100 = 120, and x keeps its 10.
        UIUtilities::AnimateVertically(rt->GetGameObject(), AnimationCurve::Linear(0, 0, 0.5f, 100), false, [&] { ++calls; });
        // 31 steps are 0.484 s, just short of the curve's 0.5 s; the next step reaches it exactly.
        e.Run(31);
        EXPECT_EQ(calls, 0) << scale;
        e.Step();
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 10);
        EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 120);
        // Further frames must not call back a second time.
        e.Run(3);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(Utilities, CurvesOfUnequalLengthsRunForTheFirstOne) {
    engine::RectTransform* rt = Rect("Panel");
    engine::LogCapture log;
    bool done = false;
    const AnimationCurve x = AnimationCurve::Linear(0, 0, 1, 50);
    // This curve lasts 2 s against 1 s for x. The mismatch is logged as an error, yet the
    // animation still runs, for the 1 s of the first curve.
    const AnimationCurve scale = AnimationCurve::Linear(0, 1, 2, 3);
    UIUtilities::Animate(rt->GetGameObject(), &x, nullptr, true, nullptr, &scale, [&] { done = true; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Animation curve has wrong duration"));
    e.Run(64);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 50);
    // Halfway along a line from 1 to 3 gives 2, so the scale is left at that point instead of
    // jumping to its end value.
    EXPECT_FLOAT_EQ(rt->GetTransform()->LocalScale().x, 2);  // the scale curve at 1 s

    // No host: nothing moves and nothing is called.
    UIUtilities::ResetForTests();
    bool called = false;
    EXPECT_FALSE(UIUtilities::AnimateHorizzontally(rt->GetGameObject(), x, true, [&] { called = true; }).IsRunning());
    // 70 frames are more than the 64 the curve would need, so a late callback would show up here.
    e.Run(70);
    EXPECT_FALSE(called);
}

TEST_F(Utilities, SpriteSequencesPlayOnceForwardOrBackAndEndOnTheLastFrame) {
    for (bool reverse : {false, true}) {
        auto* img = Rect("Image")->GetGameObject()->AddComponent<engine::Image>();
        std::vector<int> seen;
        bool done = false;
        UIUtilities::PlaySpriteAnimation(img, Frames(4, 8), reverse, [&] { done = true; });
        // Four frames at 8 a second take 0.5 s, or 32 steps; the limit of 40 keeps a missing
        // callback from hanging the test.
        for (int i = 0; i < 40 && !done; ++i) {
            // Sampled before the step, and only when the frame changes. Once done is set the loop
            // ends, so the frame shown at completion is not added to the list.
            if (seen.empty() || seen.back() != FrameIndex(img)) seen.push_back(FrameIndex(img));
            e.Step();
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(seen, reverse ? (std::vector<int>{3, 2, 1, 0}) : (std::vector<int>{0, 1, 2, 3}));
        // Holds for the reversed run too: it plays down to 0 and then rests on frame 3.
        EXPECT_EQ(FrameIndex(img), 3);
    }
}

TEST_F(Utilities, ALoopCallsBackEachCycleAndStopsSilentlyWhenItsImageGoes) {
    auto* img = Rect("Image")->GetGameObject()->AddComponent<engine::Image>();
    int cycles = 0;
    engine::RoutineHandle h = UIUtilities::PlaySpriteAnimationLoop(img, Frames(4, 16), [&] { ++cycles; });  // 0.25 s a cycle
    // 64 steps are 1 s, which is four cycles of 16 steps.
    e.Run(64);
    EXPECT_EQ(cycles, 4);
    img->GetGameObject()->SetActive(false);
    // Long enough for two more cycles if the loop had survived its image being switched off.
    e.Run(40);
    EXPECT_EQ(cycles, 4);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Utilities, AnAlphaCurveEndsEarlyWhenItsGraphicIsSwitchedOff) {
    auto* img = Rect("Image")->GetGameObject()->AddComponent<engine::Image>();
    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    bool done = false;
    UIUtilities::ChangeAlphaOvertime(img, AnimationCurve::Linear(0, 1, 1, 0), [&] { done = true; });
    e.Run(32);
    // Alpha falls by 1/64, about 0.016, a step, so the tolerance allows for being one step off the
    // midpoint.
    EXPECT_NEAR(img->GetColor().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(img->GetColor().g, 0.4f);
    // Only half the curve has played. Unlike the sprite loop, this helper does call back when its
    // target goes inactive, so a caller waiting on it is released.
    img->GetGameObject()->SetActive(false);
    e.Step();
    EXPECT_TRUE(done);
}

TEST_F(Utilities, CountingShowsTheStartThenRoundedUpValuesWithThePostfix) {
    auto* text = Rect("Count")->GetGameObject()->AddComponent<engine::Text>();
    std::vector<std::string> shown;
    bool done = false;
    UIUtilities::CountOverTime(text, 0, 10, 0.25f, "x", [&] { done = true; });
    // Taken before any step, because the start value is written during the call itself, and
    // without the postfix.
    shown.push_back(text->GetText());
    // Has no frame limit, so the test relies on the callback arriving, due after about 16 steps.
    while (!done) {
        e.Step();
        if (shown.back() != text->GetText()) shown.push_back(text->GetText());
    }
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "10x");
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i].back(), 'x') << shown[i];
    // More than three different texts means that values between 0 and 10 were shown, not just the
    // two ends.
    EXPECT_GT(shown.size(), 3u);
}

TEST_F(Utilities, FillAndStraightSlidesLandExactly) {
    engine::LogCapture log;
    EXPECT_FALSE(UIUtilities::FillOverTime(nullptr, 1, 1).IsRunning());
    EXPECT_TRUE(log.Contains("FillOverTime impossible on null image"));
    auto* img = Rect("Bar")->GetGameObject()->AddComponent<engine::Image>();
    // A null image and a zero duration are both refused with a log message and a handle that isn't
    // running.
    EXPECT_FALSE(UIUtilities::FillOverTime(img, 1, 0).IsRunning());
    EXPECT_TRUE(log.Contains("FillOverTime can't have 0 duration"));
    img->SetFillAmount(0.2f);
    bool filled = false;
    UIUtilities::FillOverTime(img, 0.8f, 0.25f, [&] { filled = true; });
    engine::RectTransform* rt = Rect("Slide");
    bool slid = false, damped = false;
    UIUtilities::AnimateTranslationEase(rt->GetGameObject(), {0, 0}, {300, -40}, eEase::QuadraticOut, true, 0.25f, [&] { slid = true; });
    engine::RectTransform* rt2 = Rect("Damped");
    // Damping approaches its target gradually, so the exact 200 checked below shows that the end
    // value is set outright on completion.
    UIUtilities::AnimateTranslationSmoothDamp(rt2->GetGameObject(), {0, 0}, {200, 0}, false, 0.1f, [&] { damped = true; });
    // 120 steps are 1.875 s, well past the 0.25 s of the fill and the eased slide.
    e.Run(120);
    EXPECT_TRUE(filled && slid && damped);
    EXPECT_FLOAT_EQ(img->Fill().amount, 0.8f);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 0);  // reversed: from the end to the start
    EXPECT_FLOAT_EQ(rt2->AnchoredPosition().x, 200);
}

TEST_F(Utilities, RowsAreCentredAndCopiesPlaced) {
    // Neighbours are 100 + 10 = 110 apart, centred on 0, which gives -110, 0 and 110.
    const std::vector<Vector2> row = UIUtilities::InstantiateUIHorizzontalPositioner(3, 100, 10);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_FLOAT_EQ(row[0].x, -110);
    EXPECT_FLOAT_EQ(row[1].x, 0);
    EXPECT_FLOAT_EQ(row[2].x, 110);

    e.Templates().Register("UI/Chip", [](engine::GameObject& go) {
        go.AddComponent<engine::RectTransform>()->SetSizeDelta({100, 40});
        go.AddComponent<engine::Image>();
    });
    engine::GameObject* chip = e.Instantiate("UI/Chip");
    engine::RectTransform* parent = Rect("Row");
    // No width is passed here, so the 100 behind the same -110 has to come from the chip's own
    // size.
    std::vector<engine::Image*> copies =
        UIUtilities::InstantiateUIHorizzontally(3, *chip->GetComponent<engine::Image>(), parent->GetTransform(), 10);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_FLOAT_EQ(copies[0]->GetRectTransform()->AnchoredPosition().x, -110);
    EXPECT_EQ(copies[2]->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(Utilities, ExplicitNavigationLeavesANoneNeighbourEmpty) {
    auto* a = Rect("A")->GetGameObject()->AddComponent<engine::Selectable>();
    auto* b = Rect("B")->GetGameObject()->AddComponent<engine::Selectable>();
    // B is given for up and right; the null left must come back as null even though B exists as a
    // candidate.
    UIUtilities::SetExplicitNavigation(a, b, nullptr, nullptr, b);
    EXPECT_EQ(a->FindSelectableOnUp(), b);
    EXPECT_EQ(a->FindSelectableOnRight(), b);
    EXPECT_EQ(a->FindSelectableOnLeft(), nullptr);
}

}  // namespace
}  // namespace calyx
