// Fuzz target for the window settings reader: any window.json gives settings inside the
// accepted sizes that save and read back the same, and fitting them to any display and
// renderer never grows a side, never leaves one at 0, and fitting again changes nothing.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "backends/sdl/WindowSettings.h"
#include "engine/core/Log.h"

using engine::sdl::WindowSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const WindowSettings s = WindowSettings::Parse(text, "window.json");
    auto inRange = [](int side) { return side >= WindowSettings::kMinSize && side <= WindowSettings::kMaxSize; };
    if (!inRange(s.width) || !inRange(s.height)) std::abort();
    if (WindowSettings::Parse(s.ToJson(), "window.json") != s) std::abort();

    // The first bytes double as the machine's limits.
    std::uint16_t raw[4] = {};
    std::memcpy(raw, data, std::min(size, sizeof raw));
    WindowSettings::Limits limits{raw[0], raw[1], raw[2], raw[3], size > 8 ? 1.0f + data[8] % 4 : 1.0f};
    std::string why;
    const WindowSettings fitted = s.FittedTo(limits, why);
    if (fitted.width > s.width || fitted.height > s.height || fitted.width < 1 || fitted.height < 1) std::abort();
    if (fitted.fullscreen != s.fullscreen || (fitted == s) != why.empty()) std::abort();
    if (fitted.FittedTo(limits, why) != fitted || !why.empty()) std::abort();
    return 0;
}
