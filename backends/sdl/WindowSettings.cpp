/*
 * Reads, checks, shrinks and writes the window's size and mode. Load passes the file's text to
 * Parse, which gives either the values read or the complete defaults, never a mixture of good and
 * rejected ones. FittedTo works on a copy, so the remembered settings stay as they were, and Save
 * writes the text that ToJson makes.
 */
#include "backends/sdl/WindowSettings.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileSystem.h"

namespace engine::sdl {

std::string WindowSettings::DefaultPath() { return DataDirectory::Path() + "/window.json"; }

WindowSettings WindowSettings::Load(const std::string& path) {
    // No file is an ordinary case and gives the defaults without a warning.
    if (!FileSystem::Exists(path)) return {};
    auto text = FileSystem::ReadFile(path);
    if (!text) {
        Log::Warning("WindowSettings - Load(). Can't read {}; using the default window", path);
        return {};
    }
    return Parse(*text, path);
}

WindowSettings WindowSettings::Parse(const std::string& text, const std::string& pathForLog) {
    WindowSettings s;
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Returns fresh defaults instead of `s`, so a good width read before a bad height is dropped
    // too.
    auto fail = [&](const char* what) {
        Log::Warning("WindowSettings - Load(). {} in {}; using the default window", what, pathForLog);
        return WindowSettings{};
    };
    if (j.is_discarded() || !j.is_object()) return fail("Not a JSON object");
    // An absent key keeps the default and is no error. The number is checked as a long long before
    // it is narrowed to int, so a huge value can't wrap into the accepted range. 800.0 is refused,
    // as it is not an integer.
    auto size = [&](const char* key, int& out) {
        if (!j.contains(key)) return true;
        const auto& v = j[key];
        if (!v.is_number_integer()) return false;
        long long n = v.get<long long>();
        if (n < kMinSize || n > kMaxSize) return false;
        out = static_cast<int>(n);
        return true;
    };
    if (!size("width", s.width)) return fail("Bad \"width\"");
    if (!size("height", s.height)) return fail("Bad \"height\"");
    if (j.contains("fullscreen")) {
        if (!j["fullscreen"].is_boolean()) return fail("Bad \"fullscreen\"");
        s.fullscreen = j["fullscreen"].get<bool>();
    }
    return s;
}

std::string WindowSettings::ToJson() const {
    nlohmann::json j{{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    return j.dump(2) + "\n";
}

WindowSettings WindowSettings::FittedTo(const Limits& limits, std::string& why) const {
    WindowSettings s = *this;
    why.clear();
    // Tells whether the side was shrunk; a limit of 0 or less is unknown and shrinks nothing.
    auto fit = [&](int& side, int limit) {
        if (limit <= 0 || side <= limit) return false;
        side = limit;
        return true;
    };
    auto note = [&](std::string what) { why += (why.empty() ? "" : " and ") + what; };
    bool bDisplay = fit(s.width, limits.usableWidth);
    // fit stands before the || so that the height is fitted even when the width was already
    // shrunk.
    bDisplay = fit(s.height, limits.usableHeight) || bDisplay;
    if (bDisplay) note(fmt::format("the display's usable area {}x{}", limits.usableWidth, limits.usableHeight));
    // A window drawn at more pixels than the renderer's largest texture can't be drawn.
    const float ppp = limits.pixelsPerPoint > 0 ? limits.pixelsPerPoint : 1.0f;
    // Converts the renderer's pixels to window points: 16384 pixels at 2 per point allow 8192
    // points. An unknown 0 stays 0, and a known limit never rounds down to it.
    auto points = [&](int pixels) { return pixels > 0 ? std::max(1, static_cast<int>(static_cast<float>(pixels) / ppp)) : 0; };
    // Works on the size already fitted to the display, so the texture limit is named only when it
    // shrinks the window further.
    bool bTexture = fit(s.width, points(limits.maxTextureWidth));
    bTexture = fit(s.height, points(limits.maxTextureHeight)) || bTexture;
    if (bTexture)
        note(fmt::format("the renderer's largest texture {}x{}", limits.maxTextureWidth, limits.maxTextureHeight));
    return s;
}

bool WindowSettings::Save(const std::string& path) const {
    if (FileSystem::WriteFileAtomic(path, ToJson())) return true;
    Log::Warning("WindowSettings - Save(). Can't write {}", path);
    return false;
}

}  // namespace engine::sdl
