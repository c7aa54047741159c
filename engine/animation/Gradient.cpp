#include "engine/animation/Gradient.h"

#include <algorithm>

namespace engine {

Gradient Gradient::TwoColors(Color from, Color to) {
    return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    for (auto& k : colors) k.time = std::clamp(k.time, 0.0f, 1.0f);
    for (auto& k : alphas) k.time = std::clamp(k.time, 0.0f, 1.0f);
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colors.begin(), colors.end(), byTime);
    std::stable_sort(alphas.begin(), alphas.end(), byTime);
    m_colors = std::move(colors);
    m_alphas = std::move(alphas);
}

namespace {

// Index of the key on the left of t and the blend factor towards the next key.
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float t, GradientMode mode) {
    if (t <= keys.front().time) return {0, 0.0f};
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            if (mode == GradientMode::Fixed) return {i - 1, 0.0f};
            float span = keys[i].time - keys[i - 1].time;
            return {i - 1, span > 0 ? (t - keys[i - 1].time) / span : 1.0f};
        }
    }
    return {keys.size() - 1, 0.0f};
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Color out = Color::White();
    if (!m_colors.empty()) {
        auto [i, f] = Locate(m_colors, t, m_mode);
        Color a = m_colors[i].color;
        Color b = f > 0 ? m_colors[i + 1].color : a;
        out.r = a.r + (b.r - a.r) * f;
        out.g = a.g + (b.g - a.g) * f;
        out.b = a.b + (b.b - a.b) * f;
    }
    if (!m_alphas.empty()) {
        auto [i, f] = Locate(m_alphas, t, m_mode);
        float a = m_alphas[i].alpha;
        float b = f > 0 ? m_alphas[i + 1].alpha : a;
        out.a = a + (b - a) * f;
    }
    return out;
}

}  // namespace engine
