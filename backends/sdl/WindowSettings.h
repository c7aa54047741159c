#pragma once
// The window's size and mode, remembered between runs in a small JSON file
// (<data directory>/window.json): {"width": 1280, "height": 720, "fullscreen": false}.

#include <string>

namespace engine::sdl {

struct WindowSettings {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr int kMinSize = 320;
    static constexpr int kMaxSize = 16384;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;

    bool operator==(const WindowSettings&) const = default;

    // <data directory>/window.json
    static std::string DefaultPath();
    // Defaults when the file is missing; defaults and a warning when it is unreadable or
    // holds values out of range.
    static WindowSettings Load(const std::string& path);
    static WindowSettings Parse(const std::string& text, const std::string& pathForLog);
    std::string ToJson() const;

    // What the machine allows a window; 0 where it is not known.
    struct Limits {
        int usableWidth = 0, usableHeight = 0;            // the display less its panels, in points
        int maxTextureWidth = 0, maxTextureHeight = 0;    // the renderer's largest texture, in pixels
        float pixelsPerPoint = 1;                         // 2 on a typical high-DPI screen
    };
    // The size shrunk, side by side, to fit the limits; the mode is kept. `why` names the
    // limits that shrank it ("the display's usable area 1920x1040"), empty when it fit.
    WindowSettings FittedTo(const Limits& limits, std::string& why) const;
    bool Save(const std::string& path) const;
};

}  // namespace engine::sdl
