#pragma once
// Where the image of a sprite path is and how big it is meant to be drawn. Paths are the
// engine's sprite paths ("Enemies/HalfStep/walk_0"); a path missing from the manifest is
// looked for without regard to case ("Enemies/HalfStep/walk_0" finds "enemies/HalfStep/walk_0"),
// then as <art dir>/<path>.svg (or the path itself when it names a file).

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::sdl {

struct ArtEntry {
    std::string file;  // absolute, or relative to the working directory
    int width = 0;     // logical size in pixels at a DPI scale of 1; 0 = the file's own
    int height = 0;
};

class ArtCatalogue {
public:
    ArtCatalogue() = default;
    explicit ArtCatalogue(std::string artDirectory) : m_dir(std::move(artDirectory)) {}

    const std::string& Directory() const { return m_dir; }
    // Reads <art dir>/manifest.json if there is one; false (and a warning) on a bad file.
    bool LoadManifest();
    // Manifest text as a string (tests and tools).
    bool ParseManifest(const std::string& text, const std::string& pathForLog);
    // The manifest already parsed (the game's own copy), read as LoadManifest reads the file.
    bool ReadManifest(const nlohmann::json& manifest, const std::string& pathForLog);

    void Add(const std::string& spritePath, ArtEntry entry);
    ArtEntry Resolve(const std::string& spritePath) const;
    std::size_t Size() const { return m_entries.size(); }

private:
    std::string m_dir;
    std::map<std::string, ArtEntry> m_entries;
    std::map<std::string, std::string> m_folded;  // lower-case name -> name
};

}  // namespace engine::sdl
