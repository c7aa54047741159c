#include "framework/calyx/math/Utils2D.h"

#include <cmath>

namespace calyx {

using engine::Vector2;
using engine::Vector3;

float Utils2D::ScreenDiagonalSize(ScreenSize s) { return std::sqrt(s.Width * s.Width + s.Height * s.Height); }

float Utils2D::ScreenDiagonalSize(ScreenSize s, float fFraction) { return ScreenDiagonalSize(s) * fFraction; }

Utils2D::Rect Utils2D::NormalizedRectangleToScreenDimensions(ScreenSize s, Rect r) {
    return {r.x * s.Width, r.y * s.Height, r.width * s.Width, r.height * s.Height};
}

Utils2D::Rect Utils2D::NormalizedSquareToScreenDimensions(ScreenSize s, float fSide) {
    float fPixels = ScreenDiagonalSize(s) * fSide;
    return {0.0f, 0.0f, fPixels, fPixels};
}

Vector2 Utils2D::SwitchScreenY(ScreenSize s, Vector2 v) { return {v.x, s.Height - v.y}; }

Vector2 Utils2D::ScreenNormalize(ScreenSize s, Vector2 v) { return {v.x / s.Width, v.y / s.Height}; }

Vector3 Utils2D::ScreenNormalize(ScreenSize s, Vector3 v) { return {v.x / s.Width, v.y / s.Height, v.z}; }

}  // namespace calyx
