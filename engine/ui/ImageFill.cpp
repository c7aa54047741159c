#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

// Angle (degrees, counter-clockwise from +x) the sweep starts at.
float OriginAngle(int origin) {
    switch (static_cast<Origin360>(origin)) {
        case Origin360::Right: return 0;
        case Origin360::Top: return 90;
        case Origin360::Left: return 180;
        case Origin360::Bottom:
        default: return -90;
    }
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}

// How far the sweep has turned to reach math angle a.
float SweepOf(float a, float originAngle, bool clockwise) {
    return Wrap360(clockwise ? originAngle - a : a - originAngle);
}

float AngleOfSweep(float s, float originAngle, bool clockwise) { return clockwise ? originAngle - s : originAngle + s; }

// Where the ray from the centre at math angle a leaves the unit square.
Vector2 BoundaryPoint(float a) {
    float r = a * kDeg2Rad;
    Vector2 d{std::cos(r), std::sin(r)};
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    Vector2 p = kCentre + d * (0.5f / m);
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

void Quad(float x0, float y0, float x1, float y1, std::vector<Vector2>& out) {
    out.insert(out.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}

}  // namespace

bool ImageFill::IsFilled(const FillSettings& f, Vector2 uv) {
    if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return false;
    if (f.method == FillMethod::None) return true;
    if (f.amount <= 0) return false;
    if (f.amount >= 1) return true;
    switch (f.method) {
        case FillMethod::Horizontal:
            return f.origin == static_cast<int>(OriginHorizontal::Right) ? uv.x >= 1 - f.amount : uv.x <= f.amount;
        case FillMethod::Vertical:
            return f.origin == static_cast<int>(OriginVertical::Top) ? uv.y >= 1 - f.amount : uv.y <= f.amount;
        case FillMethod::Radial360: {
            Vector2 d = uv - kCentre;
            if (d.x == 0 && d.y == 0) return true;
            float a = std::atan2(d.y, d.x) * kRad2Deg;
            return SweepOf(a, OriginAngle(f.origin), f.clockwise) <= f.amount * 360.0f;
        }
        case FillMethod::None: break;
    }
    return true;
}

void ImageFill::Triangles(const FillSettings& f, std::vector<Vector2>& out) {
    if (f.method == FillMethod::None || f.amount >= 1) {
        Quad(0, 0, 1, 1, out);
        return;
    }
    if (f.amount <= 0) return;
    switch (f.method) {
        case FillMethod::Horizontal:
            if (f.origin == static_cast<int>(OriginHorizontal::Right))
                Quad(1 - f.amount, 0, 1, 1, out);
            else
                Quad(0, 0, f.amount, 1, out);
            return;
        case FillMethod::Vertical:
            if (f.origin == static_cast<int>(OriginVertical::Top))
                Quad(0, 1 - f.amount, 1, 1, out);
            else
                Quad(0, 0, 1, f.amount, out);
            return;
        case FillMethod::Radial360: {
            const float origin = OriginAngle(f.origin);
            const float total = f.amount * 360.0f;
            // Boundary: the start ray, every corner the sweep passes, the end ray.
            std::vector<float> sweeps{0.0f};
            std::vector<float> corners;
            for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
                float s = SweepOf(c, origin, f.clockwise);
                if (s > 0 && s < total) corners.push_back(s);
            }
            std::sort(corners.begin(), corners.end());
            sweeps.insert(sweeps.end(), corners.begin(), corners.end());
            sweeps.push_back(total);
            for (std::size_t i = 0; i + 1 < sweeps.size(); ++i) {
                out.push_back(kCentre);
                out.push_back(BoundaryPoint(AngleOfSweep(sweeps[i], origin, f.clockwise)));
                out.push_back(BoundaryPoint(AngleOfSweep(sweeps[i + 1], origin, f.clockwise)));
            }
            return;
        }
        case FillMethod::None: break;
    }
}

}  // namespace engine
