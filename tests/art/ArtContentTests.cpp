// Every sprite the manifest lists must exist, rasterise through SDL2_image at the size the
// manifest claims and show something; every sequence and record must name listed sprites.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = DUSKMERE_CONTENT_DIR;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

class ArtManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ms_manifest = ReadJson(kContent / "art" / "manifest.json");
        for (const json& s : ms_manifest.value("sprites", json::array())) ms_byName[s.value("name", "")] = s;
        for (const json& s : ms_manifest.value("sprites", json::array())) ms_byPath.insert(s.value("path", ""));
        for (const json& q : ms_manifest.value("sequences", json::array())) ms_sequences[q.value("name", "")] = q;
    }
    static inline json ms_manifest;
    static inline std::map<std::string, json> ms_byName;
    static inline std::set<std::string> ms_byPath;
    static inline std::map<std::string, json> ms_sequences;
};

TEST_F(ArtManifest, ListsSpritesWithSaneFieldsAndNoDuplicates) {
    ASSERT_TRUE(ms_manifest.is_object()) << "manifest.json missing or not JSON";
    const json& sprites = ms_manifest["sprites"];
    ASSERT_GT(sprites.size(), 0u);
    EXPECT_EQ(ms_byName.size(), sprites.size()) << "duplicate sprite names";
    for (const json& s : sprites) {
        const std::string name = s.value("name", "");
        EXPECT_EQ(s.value("path", ""), "art/" + name + ".svg") << name;
        ASSERT_TRUE(s["size"].is_array() && s["size"].size() == 2) << name;
        EXPECT_GT(s["size"][0].get<int>(), 0) << name;
        EXPECT_GT(s["size"][1].get<int>(), 0) << name;
        const float px = s["pivot"][0].get<float>(), py = s["pivot"][1].get<float>();
        EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << name;
        EXPECT_GT(s.value("pixelsPerUnit", 0.0), 0.0) << name;
    }
}

TEST_F(ArtManifest, SequencesNameListedFramesAtAPositiveRate) {
    ASSERT_FALSE(ms_sequences.empty());
    for (const auto& [name, q] : ms_sequences) {
        EXPECT_GT(q.value("fps", 0), 0) << name;
        EXPECT_LE(q.value("fps", 0), 32767) << name;  // frame rates are signed 16-bit
        ASSERT_FALSE(q["frames"].empty()) << name;
        for (const json& fr : q["frames"]) EXPECT_TRUE(ms_byName.count(fr.get<std::string>())) << name << ": " << fr;
    }
}

TEST_F(ArtManifest, EveryEnemyKindHasIdleWalkAndDeathFramesAndItsPortrait) {
    json enemies = ReadJson(kContent / "enemies.json");
    ASSERT_TRUE(enemies.contains("enemies"));
    for (const json& e : enemies["enemies"]) {
        const std::string kind = e["enemyType"];
        for (const char* seq : {"idle", "walk", "death"}) {
            auto it = ms_sequences.find("enemies/" + kind + "/" + seq);
            ASSERT_NE(it, ms_sequences.end()) << kind << " " << seq;
            EXPECT_GE(it->second["frames"].size(), std::string(seq) == "idle" ? 2u : 4u) << kind << " " << seq;
        }
        EXPECT_FALSE(ms_sequences.at("enemies/" + kind + "/death").value("loop", true)) << kind;
        EXPECT_TRUE(ms_byPath.count(e["portrait"].get<std::string>())) << kind << " portrait " << e["portrait"];
    }
}

TEST_F(ArtManifest, EveryTowerLevelHasItsIconAndAShotEndingOnTheRestingImage) {
    json towers = ReadJson(kContent / "towers.json");
    ASSERT_TRUE(towers.contains("towers"));
    for (const json& t : towers["towers"]) {
        const std::string kind = t["towerType"];
        EXPECT_TRUE(ms_byPath.count(t["portrait"].get<std::string>())) << kind;
        for (std::size_t lvl = 0; lvl < t["levels"].size(); ++lvl) {
            EXPECT_TRUE(ms_byPath.count(t["levels"][lvl]["icon"].get<std::string>())) << kind << " level " << lvl;
            auto it = ms_sequences.find("towers/" + kind + "/shot_" + std::to_string(lvl));
            ASSERT_NE(it, ms_sequences.end()) << kind << " level " << lvl;
            EXPECT_EQ(it->second["frames"].back().get<std::string>(), "towers/" + kind + "/level_" + std::to_string(lvl));
        }
    }
    json powerUps = ReadJson(kContent / "powerups.json");
    for (const json& p : powerUps.value("powerUps", json::array()))
        EXPECT_TRUE(ms_byPath.count(p["portrait"].get<std::string>())) << p["powerUpType"];
}

// Rasterises each listed file; nanosvg silently drops what it does not know, so an image that
// comes out empty or at another size is the sign of an unsupported construct.
TEST_F(ArtManifest, EverySpriteRasterisesAtItsSizeAndShowsPixels) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const auto& [name, s] : ms_byName) {
        const fs::path file = kContent / s.value("path", "");
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        ASSERT_NE(rw, nullptr) << file << ": " << SDL_GetError();
        SDL_Surface* raw = IMG_Load_RW(rw, 1);
        ASSERT_NE(raw, nullptr) << file << ": " << IMG_GetError();
        SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->w, s["size"][0].get<int>()) << name;
        EXPECT_EQ(img->h, s["size"][1].get<int>()) << name;
        long visible = 0;
        SDL_LockSurface(img);
        for (int y = 0; y < img->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(img->pixels) + y * img->pitch;
            for (int x = 0; x < img->w; ++x) visible += row[x * 4 + 3] > 16 ? 1 : 0;
        }
        SDL_UnlockSurface(img);
        // a sprite should cover a visible share of its box, not a stray speck
        EXPECT_GT(visible, static_cast<long>(img->w) * img->h / 100) << name << " is (almost) transparent";
        SDL_FreeSurface(img);
    }
    SDL_Quit();
}

}  // namespace
