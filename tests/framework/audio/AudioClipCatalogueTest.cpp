#include "framework/calyx/audio/AudioClipCatalogue.h"

#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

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
    }
    // Names the match, rings and enemies play.
    for (const char* name : {"Rings/Tick", "Enemies/BattleCry", "Enemies/Death", "Music/Match"})
        EXPECT_NE(catalogue.Find(name), nullptr) << name;
}

TEST(AudioClipCatalogueTest, FileAndSynthesisedClipsKeepTheirSource) {
    AudioClipCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Parse(R"({"version": 1, "clips": [
        {"name": "A", "file": "sounds/a.wav", "length": 0.5},
        {"name": "B", "synth": {"wave": "sine", "frequency": 440}, "length": 1}]})",
                                "clips.json", error))
        << error;
    engine::Engine engine;
    engine::AudioSystem& audio = engine::AudioSystem::Of(engine);
    catalogue.RegisterAll(audio);
    EXPECT_EQ(audio.FindClip("A")->ResourcePath(), "sounds/a.wav");
    EXPECT_EQ(audio.FindClip("B")->ResourcePath(), "synth:sine:440:1");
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
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1}, {"name": "A", "file": "b.wav", "length": 1}]})",
         "clips.json: clips[1].name: repeats the clip \"A\""},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "organ", "frequency": 1}, "length": 1}]})",
         "clips.json: clips[0].synth.wave: must be one of sine, square, triangle, saw, noise"},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "sine", "frequency": 1, "volume": 2}, "length": 1}]})",
         "clips.json: clips[0].synth.volume: must be a number from 0 to 1"},
        {R"({"version": 1, "clips": [{"name": "A", "synth": {"wave": "sine"}, "length": 1}]})",
         "clips.json: clips[0].synth.frequency: is missing"},
        {R"({"version": 1, "clips": [{"name": "A", "file": "a.wav", "length": 1, "loop": true}]})",
         "clips.json: clips[0].loop: is not a known field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AudioClipCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Parse(c.json, "clips.json", error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(catalogue.Clips().empty());
    }
}

TEST(AudioClipCatalogueTest, AMissingFileIsReported) {
    AudioClipCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.LoadFile("/nonexistent-content", error));
    EXPECT_EQ(error, "/nonexistent-content/sounds/clips.json: can't be read");
}

}  // namespace
}  // namespace calyx
