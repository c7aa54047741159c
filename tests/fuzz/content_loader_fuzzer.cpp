// Fuzz target for the content loader: each input replaces one JSON file of a copy of the
// shipped content and the whole folder is loaded as the game loads it. The copy's art
// manifest keeps only the sprites the particle looks name (the rest is read by nothing the
// loader checks, and parsing it was most of each run). An input is
//   <file relative to the content folder>\n<the file's new text>
// (a first line naming no content file picks one by its first byte). Loading never crashes,
// and it either gives every table or at least one error naming a file, never both.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"

namespace fs = std::filesystem;

namespace {

struct Copy {
    fs::path dir;
    std::vector<std::string> files;          // every .json, relative, sorted
    std::map<std::string, std::string> text;  // their shipped text, to put back

    Copy() {
        dir = fs::temp_directory_path() / ("duskmere-content-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(duskmere::build::kSourceContentDir, dir, fs::copy_options::recursive);
        TrimArt();
        // The untouched copy must load, or every run would only meet errors.
        if (!duskmere::ContentLoader::Load(dir).Ok()) std::abort();
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                std::string name = fs::relative(entry.path(), dir).string();
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream s;
                s << in.rdbuf();
                text[name] = s.str();
                files.push_back(name);
            }
        std::sort(files.begin(), files.end());
        if (files.empty()) std::abort();
    }
    ~Copy() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void TrimArt() const {
        nlohmann::json looks, art;
        std::ifstream(dir / "particles.json") >> looks;
        std::ifstream(dir / "art/manifest.json") >> art;
        std::set<std::string> used;
        for (const auto& look : looks["looks"]) used.insert(look["sprite"].get<std::string>());
        nlohmann::json sprites = nlohmann::json::array();
        for (const auto& sprite : art["sprites"])
            if (used.count(sprite["name"].get<std::string>())) sprites.push_back(sprite);
        art["sprites"] = sprites;
        art["sequences"] = nlohmann::json::array();
        std::ofstream(dir / "art/manifest.json", std::ios::trunc) << art.dump(1);
    }
    void Write(const std::string& name, std::string_view body) const {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc).write(body.data(), static_cast<std::streamsize>(body.size()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    static const Copy copy;
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    std::string name(input.substr(0, newline == std::string_view::npos ? 0 : newline));
    std::string_view body = input;
    if (std::find(copy.files.begin(), copy.files.end(), name) != copy.files.end())
        body = input.substr(newline + 1);
    else
        name = copy.files[data[0] % copy.files.size()];

    copy.Write(name, body);
    const duskmere::ContentLoadResult result = duskmere::ContentLoader::Load(copy.dir);
    copy.Write(name, copy.text.at(name));
    if (result.Ok() != (result.Library() != nullptr) || result.Ok() == !result.Errors().empty()) std::abort();
    for (const auto& e : result.Errors())
        if (e.m_sFile.empty() || e.m_sProblem.empty()) std::abort();
    return 0;
}
