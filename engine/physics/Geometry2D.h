#pragma once
// Small 2D tests shared by the polygonal colliders. Vertices come from a callable so the
// shapes can hand them over in world space without building a list.

#include <cstddef>

#include "engine/math/Math.h"

namespace engine::geometry2d {

inline float SqrDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.SqrMagnitude();
    float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrMagnitude();
}

// Even-odd rule, so concave and self-touching outlines work; either winding.
template <class VertexAt>
bool PolygonContains(std::size_t count, VertexAt&& vertex, Vector2 p) {
    if (count < 3) return false;
    bool inside = false;
    Vector2 a = vertex(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Vector2 b = vertex(i);
        if ((b.y > p.y) != (a.y > p.y)) {
            float x = b.x + (p.y - b.y) * (a.x - b.x) / (a.y - b.y);
            if (p.x < x) inside = !inside;
        }
        a = b;
    }
    return inside;
}

// The circle touches the outline or lies inside it.
template <class VertexAt>
bool PolygonOverlapsCircle(std::size_t count, VertexAt&& vertex, Vector2 c, float r) {
    if (count < 3) return false;
    if (PolygonContains(count, vertex, c)) return true;
    const float r2 = r * r;
    Vector2 a = vertex(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Vector2 b = vertex(i);
        if (SqrDistanceToSegment(c, a, b) <= r2) return true;
        a = b;
    }
    return false;
}

}  // namespace engine::geometry2d
