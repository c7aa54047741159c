#pragma once
// Screen-space helpers in pixels. The screen size is passed in rather than read from a
// global, so the same code serves the window, the headless runner and the tests.

#include "engine/math/Math.h"

namespace calyx {

class Utils2D {
public:
    struct ScreenSize {
        float Width = 0;
        float Height = 0;

        // From anything with Width()/Height(), such as the engine's screen.
        template <class S>
        static ScreenSize Of(const S& oScreen) {
            return {static_cast<float>(oScreen.Width()), static_cast<float>(oScreen.Height())};
        }
    };

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        constexpr bool operator==(const Rect&) const = default;
    };

    static float ScreenDiagonalSize(ScreenSize oScreen);
    static float ScreenDiagonalSize(ScreenSize oScreen, float fFraction);
    // A rectangle in 0..1 screen units scaled to pixels.
    static Rect NormalizedRectangleToScreenDimensions(ScreenSize oScreen, Rect rNormalized);
    // A square at the origin whose side is the given fraction of the screen diagonal.
    static Rect NormalizedSquareToScreenDimensions(ScreenSize oScreen, float fSide);
    // Flips between bottom-left and top-left origins.
    static engine::Vector2 SwitchScreenY(ScreenSize oScreen, engine::Vector2 vPosition);
    static engine::Vector2 ScreenNormalize(ScreenSize oScreen, engine::Vector2 vPosition);
    static engine::Vector3 ScreenNormalize(ScreenSize oScreen, engine::Vector3 vPosition);
};

}  // namespace calyx
