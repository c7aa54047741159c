#include "framework/calyx/audio/AudioClipCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "duskmere/BuildConfig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace calyx {
namespace {

TEST(AudioClipCatalogueTest, TheShippedCatalogueLoadsAndRegistersEveryClip) {
    AudioClipCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFile(duskmere::build::kSourceContentDir, error)) << error;
    ASSERT_FALSE(catalogue.Clips().empty());
    engine::Engine engine;
    engine::AudioSystem& audio = engine::AudioSystem::Of(engine);
    catalogue.RegisterAll(audio);
    for (const AudioClipEntry& e : catalogue.Clips()) {
        engine::AudioClipPtr clip = audio.FindClip(e.m_sName);
        ASSERT_NE(clip, nullptr) << e.m_sName;
        EXPECT_FLOAT_EQ(clip->Length(), e.m_fLength);
        // File paths are relative to the content folder, not to the catalogue's own.
        if (!e.m_oSynth) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(duskmere::build::kSourceContentDir) / e.m_sFile))
                << e.m_sName << ": " << e.m_sFile;
        }
    }
    // Names the match, rings, Bodrin and enemies play, as clips or as groups.
    for (const char* name : {"Rings/Tick", "Music/Match", "Bodrin/Snore", "Towers/Zapper/Shot", "Enemies/BattleCry",
                             "Enemies/Death", "Bodrin/Poke"}) {
        std::optional<AudioClipVariants> v = catalogue.MakeVariants(name, audio);
        ASSERT_TRUE(v.has_value()) << name;
        EXPECT_FALSE(v->m_akVariants.empty()) << name;
    }
    EXPECT_EQ(catalogue.MakeVariants("Enemies/Death", audio)->m_akVariants.size(), 3u);
}

TEST(AudioClipCatalogueTest, ClipsKeepTheirSourceLoopAndVolume) {
    AudioClipCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Parse(R"({"version": 1, "clips": [
        {"name": "A", "file": "sounds/a.wav", "length": 0.5},
        {"name": "L", "file": "sounds/l.wav", "length": 3, "loop": true, "volume": 0.35},
        {"name": "B", "synth": {"wave": "sine", "frequency": 440}, "length": 1},
        {"name": "S", "synth": {"wave": "saw", "frequency": 110, "volume": 0.6}, "length": 48, "loop": true}]})",
                                "clips.json", error))
        << error;
    struct Expected {
        const char* name;
        bool loop;
        float volume;
    } expected[] = {{"A", false, 1}, {"L", true, 0.35f}, {"B", false, 1}, {"S", true, 0.6f}};
    for (const Expected& x : expected) {
        const AudioClipEntry* e = catalogue.Find(x.name);
        ASSERT_NE(e, nullptr) << x.name;
        EXPECT_EQ(e->m_bLoop, x.loop) << x.name;
        EXPECT_FLOAT_EQ(e->m_fVolume, x.volume) << x.name;
    }
    engine::Engine engine;
    engine::AudioSystem& audio = engine::AudioSystem::Of(engine);
    catalogue.RegisterAll(audio);
    EXPECT_EQ(audio.FindClip("A")->ResourcePath(), "sounds/a.wav");
    EXPECT_EQ(audio.FindClip("B")->ResourcePath(), "synth:sine:440:1");
    EXPECT_EQ(audio.FindClip("S")->ResourcePath(), "synth:saw:110:0.6");
}

class AudioClipCatalogueVariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_kCatalogue.Parse(R"({"version": 1, "clips": [
            {"name": "Death/1", "file": "d1.wav", "length": 1},
            {"name": "Death/2", "file": "d2.wav", "length": 1},
            {"name": "Death/3", "file": "d3.wav", "length": 1},
            {"name": "Hit", "file": "hit.wav", "length": 1}],
          "variants": {"Death": {"selection": "RoundRobin", "clips": ["Death/1", "Death/2", "Death/3"]},
                       "Cry": {"selection": "Random", "clips": ["Hit"]}}})",
                                       "clips.json", error))
            << error;
    }
    AudioClipCatalogue m_kCatalogue;
    engine::Engine m_kEngine;
    engine::AudioSystem& m_kAudio = engine::AudioSystem::Of(m_kEngine);
    engine::Random m_kRandom{3};
};

TEST_F(AudioClipCatalogueVariantsTest, AGroupBecomesItsOwnSetOfRegisteredClips) {
    m_kCatalogue.RegisterAll(m_kAudio);
    ASSERT_EQ(m_kCatalogue.Variants().size(), 2u);
    ASSERT_NE(m_kCatalogue.FindVariants("Death"), nullptr);
    EXPECT_EQ(m_kCatalogue.FindVariants("Cry")->m_eSelection, eVariantsSelection::Random);

    std::optional<AudioClipVariants> a = m_kCatalogue.MakeVariants("Death", m_kAudio);
    std::optional<AudioClipVariants> b = m_kCatalogue.MakeVariants("Death", m_kAudio);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_eVariantsSelection, eVariantsSelection::RoundRobin);
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) played.push_back(a->GetClip(m_kRandom)->Name());
    EXPECT_EQ(played, (std::vector<std::string>{"Death/1", "Death/2", "Death/3", "Death/1"}));
    // Each owner keeps its own position in the cycle.
    EXPECT_EQ(b->GetClip(m_kRandom)->Name(), "Death/1");
    EXPECT_EQ(a->m_akVariants[0], m_kAudio.FindClip("Death/1"));
}

TEST_F(AudioClipCatalogueVariantsTest, AClipNameGivesAOneClipSetAndUnknownNamesNone) {
    m_kCatalogue.RegisterAll(m_kAudio);
    std::optional<AudioClipVariants> hit = m_kCatalogue.MakeVariants("Hit", m_kAudio);
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->m_akVariants.size(), 1u);
    EXPECT_EQ(hit->GetClip(m_kRandom)->Name(), "Hit");

    engine::LogCapture log;
    EXPECT_FALSE(m_kCatalogue.MakeVariants("Nope", m_kAudio));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioClipCatalogue - MakeVariants(). Unknown sound Nope"));
}

TEST_F(AudioClipCatalogueVariantsTest, NothingIsMadeBeforeTheClipsAreRegistered) {
    engine::LogCapture log;
    EXPECT_FALSE(m_kCatalogue.MakeVariants("Death", m_kAudio));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioClipCatalogue - MakeVariants(). No clip of Death is registered"));
}

TEST(AudioClipCatalogueTest, BadFilesNameTheFieldAndWhatIsWrong) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{", "clips.json: (file): is not valid JSON"},
        {R"({"clips": []})", "clips.json: version: is missing"},
        {R"({"version": 2, "clips": []})", "clips.json: version: must be 1"},
        {R"({"version": 1, "clip": []})", "clips.json: clip: is not a known field"},
        {R"({"version": 1, "clips": {}})", "clips.json: clips: must be a list"},
        {R"({"version": 1, "clips": [{"file": "a.wav", "length": 1}]})", "clips.json: clips[0].name: must be a non-empty text"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 0}]})",
         "clips.json: clips[0].length: must be greater than 0"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": "1"}]})",
         "clips.json: clips[0].length: must be a number"},
        {R"({"version": 1, "clips": [{"name": "A", "length": 1}]})",
         "clips.json: clips[0]: needs exactly one of \"file\" and \"synth\""},
        {R"({"version": 1, "clips": [{"name": "A", "file": "../../etc/passwd", "length": 1}]})",
         "clips.json: clips[0].file: must be a path inside the content folder"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "/etc/passwd", "length": 1}]})",
         "clips.json: clips[0].file: must be a path inside the content folder"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}, {"name": "A", "file": "b.wav", "length": 1}]})",
         "clips.json: clips[1].name: repeats the clip \"A\""},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1, "pitch": 2}]})",
         "clips.json: clips[0].pitch: is not a known field"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1, "loop": 1}]})",
         "clips.json: clips[0].loop: must be true or false"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1, "volume": 1.5}]})",
         "clips.json: clips[0].volume: must be a number from 0 to 1"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1, "volume": "loud"}]})",
         "clips.json: clips[0].volume: must be a number from 0 to 1"},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "sine", "frequency": 1}, "length": 1, "volume": 0.5}]})",
         "clips.json: clips[0].volume: belongs in synth for a synthesised clip"},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "organ", "frequency": 1}, "length": 1}]})",
         "clips.json: clips[0].synth.wave: must be one of sine, square, triangle, saw, noise"},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "sine", "frequency": 1, "volume": 2}, "length": 1}]})",
         "clips.json: clips[0].synth.volume: must be a number from 0 to 1"},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "sine"}, "length": 1}]})",
         "clips.json: clips[0].synth.frequency: is missing"},
        // Variant groups.
        {R"({"version": 1, "clips": [], "variants": []})", "clips.json: variants: must be an object"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
             "variants": {"A": {"selection": "Random", "clips": ["A"]}}})",
         "clips.json: variants.A: has the name of a clip"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
             "variants": {"G": {"selection": "Shuffle", "clips": ["A"]}}})",
         "clips.json: variants.G.selection: must be Random or RoundRobin"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}], "variants": {"G": {"clips": ["A"]}}})",
         "clips.json: variants.G.selection: must be Random or RoundRobin"},
        {R"({"version": 1, "clips": [], "variants": {"G": {"selection": "Random", "clips": []}}})",
         "clips.json: variants.G.clips: must be a list of at least one clip"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
             "variants": {"G": {"selection": "Random", "clips": ["A", "B"]}}})",
         "clips.json: variants.G.clips[1]: names no clip \"B\""},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
             "variants": {"G": {"selection": "Random", "clips": ["A"]}, "H": {"selection": "Random", "clips": ["G"]}}})",
         "clips.json: variants.H.clips[0]: names no clip \"G\""},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
             "variants": {"G": {"selection": "Random", "clips": ["A"], "weights": [1]}}})",
         "clips.json: variants.G.weights: is not a known field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AudioClipCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Parse(c.json, "clips.json", error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(catalogue.Clips().empty());
        EXPECT_TRUE(catalogue.Variants().empty());
    }
}

TEST(AudioClipCatalogueTest, AFailedParseKeepsNothingOfAnEarlierOne) {
    AudioClipCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Parse(R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
        "variants": {"G": {"selection": "Random", "clips": ["A"]}}})",
                                "clips.json", error));
    EXPECT_FALSE(catalogue.Parse(R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}],
        "variants": {"G": {"selection": "Random", "clips": ["Z"]}}})",
                                 "clips.json", error));
    EXPECT_TRUE(catalogue.Clips().empty());
    EXPECT_TRUE(catalogue.Variants().empty());
    EXPECT_EQ(catalogue.FindVariants("G"), nullptr);
}

TEST(AudioClipCatalogueTest, AMissingFileIsReported) {
    AudioClipCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.LoadFile("/nonexistent-content", error));
    EXPECT_EQ(error, "/nonexistent-content/sounds/clips.json: can't be read");
}

}  // namespace
}  // namespace calyx
