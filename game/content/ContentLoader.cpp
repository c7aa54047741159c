#include "game/content/ContentLoader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "framework/calyx/persistence/QuickJson.h"
#include "game/content/ContentReader.h"

namespace duskmere {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The parsed file, or none with an error naming it.
std::optional<calyx::JsonTree> ReadJsonFile(const fs::path& dir, const std::string& sFile, std::vector<ContentError>& errors) {
    std::error_code ec;
    fs::path path = dir / sFile;
    if (!fs::is_regular_file(path, ec)) {
        errors.push_back({sFile, "", "file not found"});
        return std::nullopt;
    }
    std::optional<std::string> text = engine::FileSystem::ReadFile(path.string());
    if (!text) {
        errors.push_back({sFile, "", "cannot be read"});
        return std::nullopt;
    }
    if (std::optional<calyx::JsonTree> quick = calyx::JsonTree::Parse(*text)) return quick;
    try {
        return calyx::JsonTree(json::parse(*text));
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double (1e400)
        // The library's message carries the line and column.
        std::string what = e.what();
        auto at = what.find("parse error");
        if (at == std::string::npos) at = what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2;
        errors.push_back({sFile, "", "invalid JSON: " + what.substr(at)});
        return std::nullopt;
    }
}

// A file name listed in an index: a plain name in that folder, never a path out of it.
bool IsPlainFileName(const std::string& s) {
    if (s.empty() || s.front() == '.' || s.size() < 6 || s.substr(s.size() - 5) != ".json") return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// Reads a kind table and puts it in enum order; reports duplicate and missing kinds.
template <class Record, std::size_t N, class ReadFn, class KindOf>
std::vector<Record> LoadKindTable(const fs::path& dir, const std::string& sFile, std::string_view sListKey,
                                  const std::array<std::string_view, N>& names, std::vector<ContentError>& errors,
                                  ReadFn read, KindOf kindOf, std::string_view sKindField) {
    std::vector<Record> table(N);
    auto j = ReadJsonFile(dir, sFile, errors);
    if (!j) return table;
    ContentReader r(sFile, errors);
    const calyx::JsonValue* list = r.ReadRootList(j->Root(), sListKey);
    if (!list) return table;
    std::array<std::optional<std::size_t>, N> firstAt;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        std::string path = ContentReader::Index(std::string(sListKey), i);
        Record record = read(r, (*list)[i], path);
        int k = static_cast<int>(kindOf(record));
        if (k < 0 || k >= static_cast<int>(N)) continue;  // unknown or missing kind, already reported
        auto ki = static_cast<std::size_t>(k);
        if (firstAt[ki]) {
            r.Error(ContentReader::Join(path, sKindField),
                    fmt::format("duplicate record for kind \"{}\" (first at {})", names[ki],
                                ContentReader::Index(std::string(sListKey), *firstAt[ki])));
            continue;
        }
        firstAt[ki] = i;
        table[ki] = std::move(record);
    }
    for (std::size_t k = 0; k < N; ++k)
        if (!firstAt[k]) r.Error(std::string(sListKey), fmt::format("missing record for kind \"{}\"", names[k]));
    return table;
}

std::vector<BoardData> LoadBoards(const fs::path& dir, std::vector<ContentError>& errors) {
    std::vector<BoardData> boards;
    std::error_code ec;
    fs::path boardDir = dir / "boards";
    if (!fs::is_directory(boardDir, ec)) {
        errors.push_back({"boards", "", "directory not found"});
        return boards;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(boardDir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const auto& name : files) {
        std::string file = "boards/" + name;
        auto j = ReadJsonFile(dir, file, errors);
        if (!j) continue;
        ContentReader r(file, errors);
        boards.push_back(r.ReadBoard(j->Root(), fs::path(name).stem().string()));
    }
    return boards;
}

// The checks between a level and the board it is played on.
void CheckLevelAgainstBoard(ContentReader& r, const LevelData& level, const ContentLibrary& library,
                            const std::vector<std::string>& boardFiles) {
    if (level.BackgroundLevelName().empty()) return;  // already reported
    const BoardData* board = library.FindBoard(level.BackgroundLevelName());
    if (!board) {
        bool bBroken = std::find(boardFiles.begin(), boardFiles.end(), level.BackgroundLevelName()) != boardFiles.end();
        if (!bBroken)
            r.Error("backgroundLevelName", fmt::format("no board \"{0}\" (expected boards/{0}.json)", level.BackgroundLevelName()));
        return;
    }
    const auto& rings = board->Rings();
    if (level.Circles() >= 1 && level.Circles() != static_cast<int>(rings.size()))
        r.Error("circles", fmt::format("is {} but board \"{}\" has {} ring(s)", level.Circles(), board->Name(),
                                       rings.size()));
    const auto& circles = level.CircleSlots();
    for (std::size_t c = 0; c < circles.size() && c < rings.size(); ++c) {
        const auto& slots = circles[c].Slots();
        int iBoardSlots = static_cast<int>(rings[c].Slots().size());
        for (std::size_t s = 0; s < slots.size(); ++s) {
            int id = slots[s].SlotID();
            if (id < 0 || id >= iBoardSlots)
                r.Error(fmt::format("circleSlots[{}].slots[{}].slotId", c, s),
                        fmt::format("slot {} does not exist on ring {} of board \"{}\" (it has slots 0 to {})", id, c + 1,
                                    board->Name(), iBoardSlots - 1));
        }
    }
    const auto& waves = level.Waves();
    for (std::size_t w = 0; w < waves.size(); ++w) {
        const auto& spawns = waves[w].Spawns();
        for (std::size_t s = 0; s < spawns.size(); ++s)
            if (spawns[s].Point() >= 0 && !board->FindSpawnPoint(spawns[s].Point()))
                r.Error(fmt::format("waves[{}].spawns[{}].point", w, s),
                        fmt::format("spawn point {} does not exist on board \"{}\"", spawns[s].Point(), board->Name()));
    }
}

// Splits "<file>: <rest>" messages of the framework loaders into content errors, with the
// file relative to the content folder.
void AddPrefixedErrors(const fs::path& dir, const std::vector<std::string>& messages, std::vector<ContentError>& errors) {
    const std::string prefix = (dir / "").string();
    for (std::string m : messages) {
        if (m.starts_with(prefix)) m.erase(0, prefix.size());
        auto colon = m.find(": ");
        if (colon == std::string::npos)
            errors.push_back({"", "", m});
        else
            errors.push_back({m.substr(0, colon), "", m.substr(colon + 2)});
    }
}

engine::InputBindings LoadBindings(const fs::path& dir, std::vector<ContentError>& errors) {
    const std::string file = "input/bindings.json";
    auto text = engine::FileSystem::ReadFile((dir / file).string());
    if (!text) {
        errors.push_back({file, "", "file not found"});
        return {};
    }
    std::optional<json> quick = calyx::QuickParseJson(*text);
    engine::InputBindings bindings = quick ? engine::InputMapper::ParseBindingsDocument(*quick, file)
                                           : engine::InputMapper::ParseBindings(*text, file);
    AddPrefixedErrors(dir, bindings.errors, errors);
    return bindings;
}

std::shared_ptr<calyx::LocalizationManager> LoadLocalization(const fs::path& dir, std::vector<ContentError>& errors) {
    auto tables = std::make_shared<calyx::LocalizationManager>();
    std::vector<std::string> problems;
    if (tables->Load(dir / "localization", calyx::LocalizationManager::GameSheets(), &problems)) return tables;
    AddPrefixedErrors(dir, problems, errors);
    return nullptr;
}

}  // namespace

ContentLoadResult ContentLoader::Load(const fs::path& sContentDir) {
    ContentLoadResult result;
    auto& errors = result.m_akErrors;
    auto library = std::make_shared<ContentLibrary>();

    std::error_code ec;
    if (!fs::is_directory(sContentDir, ec)) {
        errors.push_back({sContentDir.string(), "", "content directory not found"});
        engine::Log::Error("ContentLoader - Load(). Content directory not found: {}", sContentDir.string());
        return result;
    }

    library->m_akEnemies = LoadKindTable<EnemyData>(
        sContentDir, "enemies.json", "enemies", kEnemyTypeNames, errors,
        [](ContentReader& r, const calyx::JsonValue& j, const std::string& p) { return r.ReadEnemy(j, p); },
        [](const EnemyData& d) { return d.EnemyType(); }, "enemyType");
    library->m_akTowers = LoadKindTable<TowerData>(
        sContentDir, "towers.json", "towers", kTowerTypeNames, errors,
        [](ContentReader& r, const calyx::JsonValue& j, const std::string& p) { return r.ReadTower(j, p); },
        [](const TowerData& d) { return d.TowerType(); }, "towerType");
    library->m_akPowerUps = LoadKindTable<PowerUpData>(
        sContentDir, "powerups.json", "powerUps", kPowerUpTypeNames, errors,
        [](ContentReader& r, const calyx::JsonValue& j, const std::string& p) { return r.ReadPowerUp(j, p); },
        [](const PowerUpData& d) { return d.PowerUpType(); }, "powerUpType");

    // Boards whose files exist, so a broken board is not reported again as missing.
    std::vector<std::string> boardNames;
    {
        std::error_code dirEc;
        for (const auto& entry : fs::directory_iterator(sContentDir / "boards", dirEc))
            if (entry.path().extension() == ".json") boardNames.push_back(entry.path().stem().string());
    }
    library->m_akBoards = LoadBoards(sContentDir, errors);
    library->m_kBindings = LoadBindings(sContentDir, errors);
    library->m_kLocalization = LoadLocalization(sContentDir, errors);
    if (std::string problem; !library->m_kClips.LoadFile(sContentDir.string(), problem))
        AddPrefixedErrors(sContentDir, {problem}, errors);
    const std::string artProblem = library->m_kArt.LoadFile(sContentDir.string());
    if (!artProblem.empty()) AddPrefixedErrors(sContentDir, {artProblem}, errors);
    library->m_akParticleLooks = LoadKindTable<ParticleLook>(
        sContentDir, "particles.json", "looks", kParticleLookNames, errors,
        [](ContentReader& r, const calyx::JsonValue& j, const std::string& p) { return r.ReadParticleLook(j, p); },
        [](const ParticleLook& d) { return d.eLook; }, "look");
    // A look's sprite must be in the art, or the effect would draw the missing-art colour
    // (not checked against art that failed to load: that is reported once already).
    for (const ParticleLook& look : library->m_akParticleLooks)
        if (artProblem.empty() && look.eLook != eParticleLook::INVALID && !look.sSprite.empty() && !library->m_kArt.HasSprite(look.sSprite))
            errors.push_back({"particles.json", "looks",
                              fmt::format("look \"{}\" names sprite \"{}\", which art/manifest.json lacks",
                                          ToString(look.eLook), look.sSprite)});

    // Levels are played in the order the index lists them.
    const std::string indexFile = "levels/index.json";
    if (auto index = ReadJsonFile(sContentDir, indexFile, errors)) {
        ContentReader ri(indexFile, errors);
        if (const calyx::JsonValue* list = ri.ReadRootList(index->Root(), "levels")) {
            if (list->Empty()) ri.Error("levels", "the index lists no level");
            std::set<std::string> seen;
            for (std::size_t i = 0; i < list->Size(); ++i) {
                std::string path = ContentReader::Index("levels", i);
                std::string name;
                if (!ri.ReadString((*list)[i], path, name)) continue;
                if (!IsPlainFileName(name)) {
                    ri.Error(path, fmt::format("\"{}\" is not a plain .json file name in levels/", name));
                    continue;
                }
                if (!seen.insert(name).second) {
                    ri.Error(path, fmt::format("\"{}\" listed twice", name));
                    continue;
                }
                std::string file = "levels/" + name;
                auto j = ReadJsonFile(sContentDir, file, errors);
                if (!j) continue;
                ContentReader r(file, errors);
                LevelData level = r.ReadLevel(j->Root());
                CheckLevelAgainstBoard(r, level, *library, boardNames);
                library->m_akLevels.push_back(std::move(level));
            }
        }
    }

    if (errors.empty()) {
        result.m_kLibrary = std::move(library);
    } else {
        engine::Log::Error("ContentLoader - Load(). {} content error(s) in {}; first: {}", errors.size(),
                           sContentDir.string(), errors.front().ToString());
    }
    return result;
}

}  // namespace duskmere
