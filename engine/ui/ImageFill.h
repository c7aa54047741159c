#pragma once
// Which part of an image a fill amount shows. One geometry for the renderer (triangles) and
// for hit tests and tests (a point query), in normalised coordinates of the image's drawn
// rectangle: (0,0) lower left, (1,1) upper right. Radial angles are measured in those
// normalised coordinates, so a radial fill of 0.125 always reaches the corner.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Origins per method (the int stored in Image::FillOrigin).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct FillSettings {
    FillMethod method = FillMethod::None;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;  // 0..1
};

class ImageFill {
public:
    // The point lies in the shown part. Amount 0 shows nothing, 1 everything.
    static bool IsFilled(const FillSettings& fill, Vector2 uv);
    // Triangles (three points each) covering exactly the shown part, appended to out.
    static void Triangles(const FillSettings& fill, std::vector<Vector2>& out);
};

}  // namespace engine
