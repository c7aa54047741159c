#pragma once
// A colour gradient over [0, 1]: colour keys (red, green, blue) and alpha keys, each list
// interpolated on its own. Blend mode interpolates linearly between neighbouring keys,
// Fixed mode holds each key's value until the next key. Before the first key and after the
// last one the end values hold. Without keys a channel is white / opaque.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0;
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        SetKeys(std::move(colors), std::move(alphas));
    }
    // From one colour to another, alpha included.
    static Gradient TwoColors(Color from, Color to);

    // Keys are sorted by time (times are clamped to [0, 1]).
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    const std::vector<GradientColorKey>& ColorKeys() const { return m_colors; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphas; }

    GradientMode Mode() const { return m_mode; }
    void SetMode(GradientMode mode) { m_mode = mode; }

    // t is clamped to [0, 1].
    Color Evaluate(float t) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> m_colors;
    std::vector<GradientAlphaKey> m_alphas;
    GradientMode m_mode = GradientMode::Blend;
};

}  // namespace engine
