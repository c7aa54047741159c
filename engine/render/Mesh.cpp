#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Mesh::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size(); });
}

Mesh Mesh::Disc(int segments, float diameter) {
    segments = std::max(segments, 3);
    float r = diameter * 0.5f;
    Mesh m;
    m.vertices.reserve(static_cast<std::size_t>(segments) + 1);
    m.vertices.push_back({0, 0, 0});
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    for (int i = 0; i < segments; ++i) {
        m.indices.push_back(0);
        m.indices.push_back(1 + i);
        m.indices.push_back(1 + (i + 1) % segments);
    }
    return m;
}

Mesh Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({innerRadius * c, innerRadius * s, 0});
        m.vertices.push_back({outerRadius * c, outerRadius * s, 0});
    }
    for (int i = 0; i < segments; ++i) {
        int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % segments), d = c + 1;
        m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
    return m;
}

Mesh Mesh::Quad() {
    Mesh m;
    m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace engine
