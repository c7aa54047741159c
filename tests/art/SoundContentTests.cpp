// The clip catalogue must name WAV files that exist, open in SDL's own loader with the
// length and format it claims, and leave no WAV of the folder out.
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

const fs::path kContent = fs::path(DUSKMERE_CONTENT_DIR);

json Catalogue() {
    std::ifstream in(kContent / "sounds" / "clips.json");
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

TEST(SoundCatalogue, EveryFileClipOpensWithTheLengthItClaims) {
    const json cat = Catalogue();
    ASSERT_TRUE(cat.is_object() && cat.contains("clips")) << "clips.json missing or malformed";
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::set<std::string> names;
    std::set<fs::path> files;
    std::uintmax_t total = 0;
    for (const json& c : cat["clips"]) {
        const std::string name = c.value("name", "");
        EXPECT_TRUE(names.insert(name).second) << "duplicate clip " << name;
        if (!c.contains("file")) continue;  // synthesised
        const fs::path file = kContent / c.value("file", "");
        EXPECT_TRUE(files.insert(fs::weakly_canonical(file)).second) << name << ": a second clip of the same file";
        ASSERT_TRUE(fs::exists(file)) << name;
        total += fs::file_size(file);
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &format, &buf, &len), nullptr) << name << ": " << SDL_GetError();
        EXPECT_EQ(format.format, AUDIO_S16LSB) << name;
        EXPECT_EQ(format.channels, 1) << name;
        EXPECT_TRUE(format.freq == 44100 || format.freq == 22050) << name;
        const double seconds = static_cast<double>(len) / 2.0 / format.freq;
        EXPECT_NEAR(seconds, c.value("length", -1.0), 0.01) << name;
        EXPECT_GT(seconds, 0.01) << name;
        const double vol = c.value("volume", 1.0);
        EXPECT_TRUE(vol > 0 && vol <= 1) << name;
        SDL_FreeWAV(buf);
    }
    SDL_Quit();
    EXPECT_LT(total, 6u * 1024 * 1024) << "sound files take more than 6 MB";
    // A WAV nobody names is dead weight or a clip that went missing from the list.
    for (const fs::directory_entry& e : fs::directory_iterator(kContent / "sounds")) {
        if (e.path().extension() != ".wav") continue;
        EXPECT_TRUE(files.count(fs::weakly_canonical(e.path()))) << e.path().filename() << " is in no clip";
    }
}

TEST(SoundCatalogue, HasTheClipsAndGroupsTheGamePlays) {
    const json cat = Catalogue();
    std::set<std::string> files;
    for (const json& c : cat.value("clips", json::array()))
        if (c.contains("file")) files.insert(c.value("name", ""));
    for (const char* required : {"Bodrin/Snore", "Bodrin/SnoreLoop", "Rings/Tick", "Music/Match", "Match/Coins",
                                 "UI/Click", "Enemies/Hit", "Match/LifeLost"})
        EXPECT_TRUE(files.count(required)) << required << " has no recorded file";
    for (const char* tower : {"Base", "Power", "Bubble", "Ice", "Wave", "Oil", "Missile", "Laser", "Zapper"})
        EXPECT_TRUE(files.count(std::string("Towers/") + tower + "/Shot")) << tower;
    const json variants = cat.value("variants", json::object());
    for (const char* group : {"Bodrin/Poke", "Enemies/Death", "Enemies/BattleCry"}) {
        ASSERT_TRUE(variants.contains(group)) << group;
        EXPECT_GE(variants[group].value("clips", json::array()).size(), 2u) << group;
        for (const json& clip : variants[group]["clips"]) EXPECT_TRUE(files.count(clip.get<std::string>())) << group << ": " << clip;
    }
}

}  // namespace
