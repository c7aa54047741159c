#include "backends/sdl/WindowSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileSystem.h"

namespace engine::sdl {

std::string WindowSettings::DefaultPath() { return DataDirectory::Path() + "/window.json"; }

WindowSettings WindowSettings::Load(const std::string& path) {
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
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const char* what) {
        Log::Warning("WindowSettings - Load(). {} in {}; using the default window", what, pathForLog);
        return WindowSettings{};
    };
    if (j.is_discarded() || !j.is_object()) return fail("Not a JSON object");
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

bool WindowSettings::Save(const std::string& path) const {
    if (FileSystem::WriteFileAtomic(path, ToJson())) return true;
    Log::Warning("WindowSettings - Save(). Can't write {}", path);
    return false;
}

}  // namespace engine::sdl
