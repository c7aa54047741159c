#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

FillSettings Fill(FillMethod m, int origin, float amount, bool clockwise = true) {
    FillSettings f;
    f.method = m;
    f.origin = origin;
    f.amount = amount;
    f.clockwise = clockwise;
    return f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    float d1 = cross(p, a, b), d2 = cross(p, b, c), d3 = cross(p, c, a);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

TEST(ImageFillTest, PointsAreFilledByMethodOriginAndDirection) {
    const int H = static_cast<int>(OriginHorizontal::Left), HR = static_cast<int>(OriginHorizontal::Right);
    const int VB = static_cast<int>(OriginVertical::Bottom), VT = static_cast<int>(OriginVertical::Top);
    const int RB = static_cast<int>(Origin360::Bottom), RT = static_cast<int>(Origin360::Top);
    const int RR = static_cast<int>(Origin360::Right);
    struct Case {
        FillSettings fill;
        Vector2 uv;
        bool filled;
        const char* what;
    } const cases[] = {
        {Fill(FillMethod::None, 0, 0.0f), {0.9f, 0.9f}, true, "no fill method ignores the amount"},
        {Fill(FillMethod::Horizontal, H, 0.3f), {0.25f, 0.5f}, true, "left origin, inside"},
        {Fill(FillMethod::Horizontal, H, 0.3f), {0.35f, 0.5f}, false, "left origin, past the amount"},
        {Fill(FillMethod::Horizontal, HR, 0.3f), {0.75f, 0.1f}, true, "right origin, inside"},
        {Fill(FillMethod::Horizontal, HR, 0.3f), {0.25f, 0.1f}, false, "right origin, outside"},
        {Fill(FillMethod::Vertical, VB, 0.5f), {0.9f, 0.4f}, true, "bottom origin"},
        {Fill(FillMethod::Vertical, VT, 0.5f), {0.9f, 0.4f}, false, "top origin"},
        {Fill(FillMethod::Horizontal, H, 0.0f), {0.0f, 0.5f}, false, "amount 0 shows nothing, even the edge"},
        {Fill(FillMethod::Vertical, VT, 1.0f), {0.5f, 0.0f}, true, "amount 1 shows all"},
        // Radial from the bottom, clockwise: bottom -> left -> top -> right.
        {Fill(FillMethod::Radial360, RB, 0.25f), {0.1f, 0.4f}, true, "radial bottom cw, lower left"},
        {Fill(FillMethod::Radial360, RB, 0.25f), {0.9f, 0.4f}, false, "radial bottom cw, lower right"},
        {Fill(FillMethod::Radial360, RB, 0.25f, false), {0.9f, 0.4f}, true, "radial bottom ccw, lower right"},
        {Fill(FillMethod::Radial360, RB, 0.5f), {0.4f, 0.9f}, true, "half: whole left side"},
        {Fill(FillMethod::Radial360, RB, 0.5f), {0.6f, 0.9f}, false, "half: not the right side"},
        {Fill(FillMethod::Radial360, RT, 0.125f), {0.9f, 0.95f}, true, "top cw eighth reaches the corner"},
        {Fill(FillMethod::Radial360, RT, 0.125f), {0.95f, 0.8f}, false, "top cw eighth stops at the corner"},
        {Fill(FillMethod::Radial360, RR, 0.75f), {0.9f, 0.6f}, false, "right cw three quarters misses the last quarter"},
        {Fill(FillMethod::Radial360, RR, 0.75f), {0.9f, 0.4f}, true, "right cw three quarters starts below"},
        {Fill(FillMethod::Radial360, RB, 0.01f), {0.5f, 0.5f}, true, "the centre is filled by any amount"},
        {Fill(FillMethod::Horizontal, H, 1.0f), {1.2f, 0.5f}, false, "outside the rectangle"},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageFill::IsFilled(c.fill, c.uv), c.filled) << c.what;
}

TEST(ImageFillTest, TrianglesCoverExactlyTheFilledPoints) {
    std::vector<FillSettings> fills;
    for (float amount : {0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f}) {
        for (int o = 0; o < 2; ++o) {
            fills.push_back(Fill(FillMethod::Horizontal, o, amount));
            fills.push_back(Fill(FillMethod::Vertical, o, amount));
        }
        for (int o = 0; o < 4; ++o)
            for (bool cw : {true, false}) fills.push_back(Fill(FillMethod::Radial360, o, amount, cw));
    }
    for (const FillSettings& f : fills) {
        std::vector<Vector2> tris;
        ImageFill::Triangles(f, tris);
        ASSERT_EQ(tris.size() % 3, 0u);
        // Sample off the grid lines so no sample sits on an edge of the geometry.
        for (int i = 0; i < 23; ++i) {
            for (int j = 0; j < 23; ++j) {
                Vector2 p{(i + 0.37f) / 23.0f, (j + 0.61f) / 23.0f};
                bool covered = false;
                for (std::size_t k = 0; k < tris.size() && !covered; k += 3) covered = InTriangle(p, tris[k], tris[k + 1], tris[k + 2]);
                // Skip points within a hair of the sweep's end ray.
                if (f.method == FillMethod::Radial360) {
                    FillSettings a = f, b = f;
                    a.amount = std::max(0.0f, f.amount - 0.004f);
                    b.amount = std::min(1.0f, f.amount + 0.004f);
                    if (ImageFill::IsFilled(a, p) != ImageFill::IsFilled(b, p)) continue;
                }
                ASSERT_EQ(covered, ImageFill::IsFilled(f, p))
                    << "method " << int(f.method) << " origin " << f.origin << " amount " << f.amount << " cw "
                    << f.clockwise << " at " << p.x << "," << p.y;
            }
        }
    }
}

TEST(ImageFillTest, PreserveAspectKeepsTheSpriteShapeAtThePivot) {
    Engine engine;
    Canvas* canvas = Canvas::Create(engine);
    Image* img = uitest::MakeImage(engine, canvas->GetRectTransform(), "Portrait", {400, 100});
    img->SetSprite(MakeSprite("Towers/Zapper/portrait", {0.5f, 0.5f}, 100, {200, 200}));
    EXPECT_EQ(img->DrawRect(), (Rect{-200, -50, 400, 100}));
    img->SetPreserveAspect(true);
    EXPECT_EQ(img->DrawRect(), (Rect{-50, -50, 100, 100}));
    img->GetRectTransform()->SetPivot({0, 0});
    EXPECT_EQ(img->DrawRect(), (Rect{0, 0, 100, 100}));

    // A horizontal half fill of the drawn square.
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    EXPECT_TRUE(img->IsLocalPointFilled({40, 50}));
    EXPECT_FALSE(img->IsLocalPointFilled({60, 50}));
    EXPECT_FALSE(img->IsLocalPointFilled({150, 50}));  // in the rect, beside the sprite
    img->SetFillAmount(3.0f);
    EXPECT_EQ(img->FillAmount(), 1.0f);
}
