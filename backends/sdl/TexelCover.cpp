#include "backends/sdl/TexelCover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;
// Around the full circle; the outer edge is pushed out so its chords clear the circle.
constexpr int kSegments = 64;
// Only art with a hole this big (of the outer radius) is worth the triangles; round art
// without one saves too little.
constexpr float kMinHole = 0.25f;
// Below this share of the rectangle's area the annulus is drawn instead; above it the
// extra triangles do not pay.
constexpr float kAnnulusShare = 0.8f;

float PolygonArea(float r) { return 0.5f * kSegments * r * r * std::sin(2 * kPi / kSegments); }

}  // namespace

TexelCover TexelCover::Of(const SDL_Surface* s) {
    TexelCover c;
    if (!s || s->w <= 0 || s->h <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888) return c;
    const int w = s->w, h = s->h;
    const float cx = 0.5f * static_cast<float>(w), cy = 0.5f * static_cast<float>(h);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    float inner2 = 1e30f, outer2 = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        // Distances to the texel square's nearest and farthest points, along y.
        const float y0 = static_cast<float>(y) - cy, y1 = y0 + 1;
        const float nearY = (y0 <= 0 && y1 >= 0) ? 0 : std::min(std::fabs(y0), std::fabs(y1));
        const float farY = std::max(std::fabs(y0), std::fabs(y1));
        bool any = false;
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            any = true;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            const float x0 = static_cast<float>(x) - cx, x1 = x0 + 1;
            const float nearX = (x0 <= 0 && x1 >= 0) ? 0 : std::min(std::fabs(x0), std::fabs(x1));
            const float farX = std::max(std::fabs(x0), std::fabs(x1));
            inner2 = std::min(inner2, nearX * nearX + nearY * nearY);
            outer2 = std::max(outer2, farX * farX + farY * farY);
        }
        if (any) minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (maxX < 0) {
        c.empty = true;
        c.u0 = c.v0 = c.u1 = c.v1 = 0;
        return c;
    }
    c.u0 = static_cast<float>(minX) / static_cast<float>(w);
    c.u1 = static_cast<float>(maxX + 1) / static_cast<float>(w);
    c.v0 = static_cast<float>(minY) / static_cast<float>(h);
    c.v1 = static_cast<float>(maxY + 1) / static_cast<float>(h);
    c.inner = std::sqrt(inner2);
    c.outer = std::sqrt(outer2);

    // The polygon's vertices sit inside the hole and beyond every visible texel, on whole
    // texels: SDL's software renderer rounds texture coordinates to texels at each vertex,
    // so anywhere else the picture would wobble.
    const float outer = c.outer / std::cos(kPi / kSegments) + 1.5f;
    const float inner = std::max(0.0f, c.inner - 1.5f);
    const float rectArea = (c.u1 - c.u0) * (c.v1 - c.v0) * static_cast<float>(w) * static_cast<float>(h);
    if (inner < kMinHole * outer || PolygonArea(outer) - PolygonArea(inner) > kAnnulusShare * rectArea) return c;

    // The band is split into rings of cells about as deep as they are wide: SDL's software
    // rasteriser also maps texels unevenly across long thin triangles.
    const float chord = 2 * outer * std::sin(kPi / kSegments);
    const int bands = std::max(1, static_cast<int>(std::lround((outer - inner) / chord)));
    std::vector<SDL_Point> ring;  // texel corners
    for (int b = 0; b <= bands; ++b) {
        const float r = inner + (outer - inner) * static_cast<float>(b) / static_cast<float>(bands);
        for (int i = 0; i < kSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            // Clamped to the image: nothing is visible beyond it.
            ring.push_back({std::clamp(static_cast<int>(std::lround(cx + r * std::cos(a))), 0, w),
                            std::clamp(static_cast<int>(std::lround(cy + r * std::sin(a))), 0, h)});
        }
    }
    // The snapped polygons must still hold every visible texel: check the texels near them.
    auto side = [](SDL_Point p, SDL_Point q, float x, float y) {
        return static_cast<float>(q.x - p.x) * (y - static_cast<float>(p.y)) -
               static_cast<float>(q.y - p.y) * (x - static_cast<float>(p.x));
    };
    const float innerSafe = inner * std::cos(kPi / kSegments) - 1.0f, outerSafe = outer - 2.0f;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            const float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(px * px + py * py);
            if (d - 0.71f > innerSafe && d + 0.71f < outerSafe) continue;
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& k : corners) {
                const float tx = static_cast<float>(x) + k[0], ty = static_cast<float>(y) + k[1];
                float ang = std::atan2(ty - cy, tx - cx);
                if (ang < 0) ang += 2 * kPi;
                int i = static_cast<int>(ang / (2 * kPi / kSegments)) % kSegments;
                // The sector's edges may have moved a little when snapped: try its neighbours.
                bool inside = false;
                for (int di = -1; di <= 1 && !inside; ++di) {
                    const int i0 = (i + di + kSegments) % kSegments, i1 = (i0 + 1) % kSegments;
                    const SDL_Point in0 = ring[static_cast<std::size_t>(i0)], in1 = ring[static_cast<std::size_t>(i1)];
                    const SDL_Point out0 = ring[static_cast<std::size_t>(bands * kSegments + i0)];
                    const SDL_Point out1 = ring[static_cast<std::size_t>(bands * kSegments + i1)];
                    // Inside the quad in0, out0, out1, in1 (convex, counter-clockwise in texels
                    // with y down it is clockwise: accept either orientation).
                    const float s0 = side(in0, out0, tx, ty), s1 = side(out0, out1, tx, ty);
                    const float s2 = side(out1, in1, tx, ty), s3 = side(in1, in0, tx, ty);
                    inside = (s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0);
                }
                if (!inside) return c;
            }
        }
    }
    c.inner = inner;
    c.outer = outer;
    for (SDL_Point p : ring) c.mesh.push_back({static_cast<float>(p.x) / static_cast<float>(w), static_cast<float>(p.y) / static_cast<float>(h)});
    for (int b = 0; b < bands; ++b)
        for (int i = 0; i < kSegments; ++i) {
            const int j = (i + 1) % kSegments;
            const int a0 = b * kSegments + i, a1 = b * kSegments + j, b0 = a0 + kSegments, b1 = a1 + kSegments;
            c.indices.insert(c.indices.end(), {a0, b0, b1, a0, b1, a1});
        }
    return c;
}

float TexelCover::DrawnShare(int width, int height) const {
    if (empty || width <= 0 || height <= 0) return 0;
    const float area = static_cast<float>(width) * static_cast<float>(height);
    if (mesh.empty()) return (u1 - u0) * (v1 - v0);
    return (PolygonArea(outer) - PolygonArea(inner)) / area;
}

}  // namespace engine::sdl
