#include "game/profile/GameOptions.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileSystem.h"

namespace duskmere {

std::string GameOptions::DefaultPath() { return engine::DataDirectory::Path() + "/settings.json"; }

GameOptions& GameOptions::Current() {
    static GameOptions kOptions;
    return kOptions;
}

GameOptions GameOptions::Load(const std::string& sPath) {
    if (!engine::FileSystem::Exists(sPath)) return {};
    auto text = engine::FileSystem::ReadFile(sPath);
    if (!text) {
        engine::Log::Warning("GameOptions - Load(). Can't read {}; using the default settings", sPath);
        return {};
    }
    return Parse(*text, sPath);
}

GameOptions GameOptions::Parse(const std::string& sText, const std::string& sPathForLog) {
    GameOptions o;
    nlohmann::json j = nlohmann::json::parse(sText, nullptr, false);
    auto fail = [&](const std::string& what) {
        engine::Log::Warning("GameOptions - Load(). {} in {}; using the default settings", what, sPathForLog);
        return GameOptions{};
    };
    if (j.is_discarded() || !j.is_object()) return fail("Not a JSON object");
    for (const auto& [key, value] : j.items()) {
        if (key == "uiScale") {
            if (!value.is_number_integer()) return fail("\"uiScale\" is not a whole number");
            const long long n = value.get<long long>();
            if (n < kMinUiScale || n > kMaxUiScale) return fail("\"uiScale\" is outside 75..200");
            o.uiScale = static_cast<int>(n);
        } else if (key == "pauseOnFocusLoss") {
            if (!value.is_boolean()) return fail("\"pauseOnFocusLoss\" is not true or false");
            o.pauseOnFocusLoss = value.get<bool>();
        } else if (key == "settingsEndpoint") {
            if (!value.is_string()) return fail("\"settingsEndpoint\" is not text");
            std::string url = value.get<std::string>();
            if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                return fail("\"settingsEndpoint\" is not an http:// or https:// URL");
            o.settingsEndpoint = std::move(url);
        } else {
            return fail("Unknown field \"" + key + "\"");
        }
    }
    return o;
}

std::string GameOptions::ToJson() const {
    nlohmann::json j{{"uiScale", uiScale}, {"pauseOnFocusLoss", pauseOnFocusLoss}, {"settingsEndpoint", settingsEndpoint}};
    return j.dump(2) + "\n";
}

bool GameOptions::Save(const std::string& sPath) const {
    if (engine::FileSystem::WriteFileAtomic(sPath, ToJson())) return true;
    engine::Log::Warning("GameOptions - Save(). Can't write {}", sPath);
    return false;
}

}  // namespace duskmere
