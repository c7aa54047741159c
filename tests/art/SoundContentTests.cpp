// The sound catalogue must name WAV files that exist, open in SDL's own loader with the
// length, format and loop flag it claims.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSounds = fs::path(DUSKMERE_CONTENT_DIR) / "sounds";

json Catalogue() {
    std::ifstream in(kSounds / "sounds.json");
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

TEST(SoundCatalogue, EveryClipOpensWithTheLengthItClaims) {
    const json cat = Catalogue();
    ASSERT_TRUE(cat.is_object() && cat.contains("clips")) << "sounds.json missing or malformed";
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::set<std::string> names;
    std::uintmax_t total = 0;
    for (const json& c : cat["clips"]) {
        const std::string name = c.value("name", "");
        EXPECT_TRUE(names.insert(name).second) << "duplicate clip " << name;
        const fs::path file = kSounds / c.value("file", "");
        ASSERT_TRUE(fs::exists(file)) << name;
        total += fs::file_size(file);
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &spec, &buf, &len), nullptr) << name << ": " << SDL_GetError();
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
        EXPECT_EQ(spec.channels, 1) << name;
        EXPECT_TRUE(spec.freq == 44100 || spec.freq == 22050) << name;
        const double seconds = static_cast<double>(len) / 2.0 / spec.freq;
        EXPECT_NEAR(seconds, c.value("length", -1.0), 0.01) << name;
        EXPECT_GT(seconds, 0.01) << name;
        const double vol = c.value("volume", -1.0);
        EXPECT_TRUE(vol > 0 && vol <= 1) << name;
        EXPECT_TRUE(c.contains("loop") && c["loop"].is_boolean()) << name;
        SDL_FreeWAV(buf);
    }
    SDL_Quit();
    EXPECT_LT(total, 6u * 1024 * 1024) << "sound files take more than 6 MB";
    const json variants = cat.value("variants", json::object());
    for (const auto& [group, v] : variants.items()) {
        const std::string sel = v.value("selection", "");
        EXPECT_TRUE(sel == "Random" || sel == "RoundRobin") << group;
        ASSERT_FALSE(v.value("clips", json::array()).empty()) << group;
        for (const json& clip : v["clips"]) EXPECT_TRUE(names.count(clip.get<std::string>())) << group << ": " << clip;
    }
}

TEST(SoundCatalogue, HasTheClipsTheMatchPlays) {
    const json cat = Catalogue();
    std::set<std::string> names;
    for (const json& c : cat.value("clips", json::array())) names.insert(c.value("name", ""));
    for (const char* required : {"snore", "ring_tick", "music_match", "coin", "ui_click", "hit", "enemy_death", "battle_cry"})
        EXPECT_TRUE(names.count(required)) << required;
    for (const char* tower : {"Base", "Power", "Bubble", "Ice", "Wave", "Oil", "Missile", "Laser", "Zapper"})
        EXPECT_TRUE(names.count(std::string("shot_") + tower)) << tower;
}

}  // namespace
