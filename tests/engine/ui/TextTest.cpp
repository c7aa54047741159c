#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

TEST(RichTextTest, SizeTagsBecomeRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } const cases[] = {
        {"plain", {{"plain", 40}}},
        {"", {}},
        {"PRODUCTION\n<size=90>x{0}</size>", {{"PRODUCTION\n", 40}, {"x{0}", 90}}},
        {"a<size=20>b<size=10>c</size>d</size>e", {{"a", 40}, {"b", 20}, {"c", 10}, {"d", 20}, {"e", 40}}},
        {"<size=12.5>half</size>", {{"half", 12.5f}}},
        {"<size=90>open to the end", {{"open to the end", 90}}},
        {"stray</size> close", {{"stray</size> close", 40}}},
        {"<b>bold</b>", {{"<b>bold</b>", 40}}},
        {"<size=abc>x", {{"<size=abc>x", 40}}},
        {"<size=>x", {{"<size=>x", 40}}},
        {"<size=0>x", {{"<size=0>x", 40}}},
        {"<size=-5>x", {{"<size=-5>x", 40}}},
        {"<size=40>same</size> size", {{"same size", 40}}},
        {"<size=30></size>", {}},
        {"1 < 2 <size=20>ok", {{"1 < 2 ", 40}, {"ok", 20}}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, 40), c.runs) << c.text;
    EXPECT_EQ(RichText::Strip("PRODUCTION\n<size=90>x3</size>"), "PRODUCTION\nx3");
}

TEST(TextLayoutTest, WrapsAlignsAndStacksMixedSizes) {
    MonospaceTextMeasurer m;  // 0.5 x size per code point, lines 1.2 x size
    TextLayoutSettings s;
    s.alignment = TextAnchor::UpperLeft;
    // Width 100 at size 20 fits 10 code points per line.
    TextLayoutResult r = TextLayout::Layout({{"alpha beta gamma", 20}}, {0, 0, 100, 200}, s, m);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].pieces[0].text, "alpha beta");
    EXPECT_EQ(r.lines[1].pieces[0].text, "gamma");
    EXPECT_FLOAT_EQ(r.lines[0].top, 200);
    EXPECT_FLOAT_EQ(r.lines[1].top, 200 - 24);
    EXPECT_FLOAT_EQ(r.size.y, 48);

    // A word longer than the line breaks between characters; no wrapping keeps one line.
    r = TextLayout::Layout({{"abcdefghijklmno", 20}}, {0, 0, 100, 200}, s, m);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].pieces[0].text, "abcdefghij");
    s.wrap = false;
    r = TextLayout::Layout({{"alpha beta gamma", 20}}, {0, 0, 100, 200}, s, m);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.size.x, 160);

    // Centred in both directions, with a big second line: the line is as tall as its
    // biggest run, and pieces share the baseline.
    s.wrap = true;
    s.alignment = TextAnchor::MiddleCenter;
    r = TextLayout::Layout({{"PRODUCTION\n", 20}, {"x3", 60}, {"!", 20}}, {-100, -100, 200, 200}, s, m);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_FLOAT_EQ(r.size.y, 24 + 72);
    EXPECT_FLOAT_EQ(r.lines[0].top, 48);  // (24 + 72) / 2 above the centre
    EXPECT_FLOAT_EQ(r.lines[0].pieces[0].x, -50);
    const TextLine& big = r.lines[1];
    ASSERT_EQ(big.pieces.size(), 2u);
    EXPECT_FLOAT_EQ(big.width, 70);
    EXPECT_FLOAT_EQ(big.pieces[0].x, -35);
    EXPECT_FLOAT_EQ(big.pieces[1].x, 25);
    EXPECT_FLOAT_EQ(big.pieces[0].baseline, big.pieces[1].baseline);
    EXPECT_FLOAT_EQ(big.baseline, 48 - 24 - 54);
    EXPECT_FLOAT_EQ(big.pieces[1].top, big.baseline + 18);

    // Right and bottom alignment.
    s.alignment = TextAnchor::LowerRight;
    r = TextLayout::Layout({{"ab", 20}}, {0, 0, 100, 100}, s, m);
    EXPECT_FLOAT_EQ(r.lines[0].pieces[0].x, 80);
    EXPECT_FLOAT_EQ(r.lines[0].top, 24);
}

TEST(TextLayoutTest, LabelUsesTheEngineMeasurerAndItsRectangle) {
    struct Wide : ITextMeasurer {
        float Width(std::string_view t, float size) const override { return float(t.size()) * size; }
        float LineHeight(float size) const override { return size; }
        float Ascent(float size) const override { return size; }
    } wide;
    Engine engine;
    Canvas* canvas = Canvas::Create(engine);
    RectTransform* rt = uitest::MakeRect(engine, canvas->GetRectTransform(), "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {}});
    auto* label = rt->GetGameObject()->AddComponent<Text>();
    label->SetFontSize(10);
    label->SetText("Level <size=20>3</size>");
    EXPECT_EQ(label->PreferredSize(), (Vector2{6 * 5 + 10, 24}));  // monospace fallback
    TextMeasurement::Of(engine).SetMeasurer(&wide);
    EXPECT_EQ(label->PreferredSize(), (Vector2{60 + 20, 20}));
    label->SetRichText(false);
    EXPECT_EQ(label->Runs().size(), 1u);
    EXPECT_EQ(label->Layout().lines.size(), 3u);  // "Level " | "<size=20>3</size>" broken at 100
    TextMeasurement::Of(engine).SetMeasurer(nullptr);
}
