#pragma once
// Axis-aligned rectangle: position of the lower-left corner and size. Used in canvas units
// and in screen pixels (origin bottom left) alike.

#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    // Edges count as inside, so a point on the border of two touching rects hits both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    // Overlap of both; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Point at normalised coordinates (0,0 lower left; 1,1 upper right).
    constexpr Vector2 PointAt(Vector2 n) const { return {x + width * n.x, y + height * n.y}; }
    // Normalised coordinates of a point (0 for an empty axis).
    constexpr Vector2 Normalized(Vector2 p) const {
        return {width != 0 ? (p.x - x) / width : 0.0f, height != 0 ? (p.y - y) / height : 0.0f};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
