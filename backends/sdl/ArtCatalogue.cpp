#include "backends/sdl/ArtCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine::sdl {
namespace {

bool HasImageExtension(const std::string& p) {
    auto ends = [&](const char* e) {
        std::string s(e);
        return p.size() >= s.size() && p.compare(p.size() - s.size(), s.size(), s) == 0;
    };
    return ends(".svg") || ends(".png") || ends(".bmp");
}

std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

void ArtCatalogue::Add(const std::string& spritePath, ArtEntry entry) {
    m_entries[spritePath] = std::move(entry);
    m_folded.emplace(Folded(spritePath), spritePath);
}

bool ArtCatalogue::LoadManifest() {
    std::string path = m_dir + "/manifest.json";
    if (!FileSystem::Exists(path)) return true;
    auto text = FileSystem::ReadFile(path);
    if (!text) {
        Log::Warning("ArtCatalogue - LoadManifest(). Can't read {}", path);
        return false;
    }
    return ParseManifest(*text, path);
}

bool ArtCatalogue::ParseManifest(const std::string& text, const std::string& pathForLog) {
    return ReadManifest(nlohmann::json::parse(text, nullptr, false), pathForLog);
}

bool ArtCatalogue::ReadManifest(const nlohmann::json& j, const std::string& pathForLog) {
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites")) {
        Log::Warning("ArtCatalogue - LoadManifest(). {} has no \"sprites\"; sprites are looked up by path", pathForLog);
        return false;
    }
    // One entry: {"file": "enemies/halfstep_walk_0.svg", "size": [w, h]} (or width/height).
    auto read = [&](const std::string& key, const nlohmann::json& e) {
        if (!e.is_object()) return;
        ArtEntry a;
        std::string file = e.value("file", key + ".svg");
        a.file = (!file.empty() && (file[0] == '/' || file.rfind(m_dir, 0) == 0)) ? file : m_dir + "/" + file;
        if (e.contains("size") && e["size"].is_array() && e["size"].size() == 2 && e["size"][0].is_number() &&
            e["size"][1].is_number()) {
            a.width = e["size"][0].get<int>();
            a.height = e["size"][1].get<int>();
        } else {
            a.width = e.value("width", 0);
            a.height = e.value("height", 0);
        }
        if (a.width < 0 || a.height < 0 || a.width > 8192 || a.height > 8192) {
            Log::Warning("ArtCatalogue - LoadManifest(). Bad size for \"{}\" in {}", key, pathForLog);
            a.width = a.height = 0;
        }
        Add(key, std::move(a));
    };
    const auto& sprites = j["sprites"];
    if (sprites.is_object()) {
        for (auto it = sprites.begin(); it != sprites.end(); ++it) read(it.key(), it.value());
    } else if (sprites.is_array()) {
        // [{"name": "enemies/HalfStep/walk_0", "path": "art/enemies/HalfStep/walk_0.svg", "size": [64, 64]}]:
        // paths are relative to the content folder, the art folder's parent.
        std::string content = m_dir;
        if (auto slash = content.find_last_of('/'); slash != std::string::npos) {
            content = content.substr(0, slash);
        } else {
#pragma GCC diagnostic push
            // GCC 12 at -O2 reports a bogus overlap inside std::string's assignment from a
            // literal (GCC bug 105329); the two buffers cannot overlap.
#pragma GCC diagnostic ignored "-Wrestrict"
            content = ".";
#pragma GCC diagnostic pop
        }
        for (const auto& e : sprites) {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
            nlohmann::json entry = e;
            if (e.contains("path") && e["path"].is_string()) {
                std::string path = e["path"].get<std::string>();
                entry["file"] = (!path.empty() && path[0] == '/') ? path : content + "/" + path;
            }
            read(e["name"].get<std::string>(), entry);
        }
    }
    return true;
}

ArtEntry ArtCatalogue::Resolve(const std::string& spritePath) const {
    if (auto it = m_entries.find(spritePath); it != m_entries.end()) return it->second;
    if (auto f = m_folded.find(Folded(spritePath)); f != m_folded.end()) return m_entries.at(f->second);
    ArtEntry e;
    bool absolute = !spritePath.empty() && spritePath[0] == '/';
    std::string base = absolute || m_dir.empty() ? spritePath : m_dir + "/" + spritePath;
    e.file = HasImageExtension(spritePath) ? base : base + ".svg";
    return e;
}

}  // namespace engine::sdl
