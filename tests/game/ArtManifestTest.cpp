// The art manifest as the game reads it: sprites keep the art's size and pivot whatever the
// case of the name, sequences share their frames, and a broken file names the field.

#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "game/content/ArtManifest.h"

namespace duskmere {
namespace {

constexpr const char* kSmall = R"({
  "version": 1, "pixelsPerUnit": 100,
  "sprites": [
    {"name": "enemies/HalfStep/walk_0", "path": "art/a.svg", "size": [64, 48], "pivot": [0.5, 0.5]},
    {"name": "enemies/HalfStep/walk_1", "path": "art/b.svg", "size": [64, 48]},
    {"name": "ui/lifebar_fill", "path": "art/c.svg", "size": [64, 12], "pivot": [0, 0.5], "pixelsPerUnit": 50}
  ],
  "sequences": [
    {"name": "enemies/HalfStep/walk", "frames": ["enemies/HalfStep/walk_0", "Enemies/HalfStep/walk_1"], "fps": 10, "loop": true}
  ]
})";

TEST(ArtManifest, SpritesAndSequencesKeepTheArtsSizePivotAndRateWhateverTheCase) {
    ArtManifest art;
    ASSERT_EQ(art.Parse(kSmall), "");
    auto fill = art.Sprite("UI/LifeBar_Fill");
    EXPECT_TRUE(art.HasSprite("UI/LifeBar_Fill"));
    EXPECT_EQ(fill->Path(), "ui/lifebar_fill");
    EXPECT_EQ(fill->Pivot().x, 0.0f);
    EXPECT_EQ(fill->SizeUnits().x, 64.0f / 50.0f);

    auto walk = art.Clip("Enemies/HalfStep/walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(art.Loops("enemies/halfstep/walk"));
    EXPECT_EQ(walk->FPS(), 10);
    ASSERT_EQ(walk->FrameCount(), 2);
    // Frames are the manifest's sprites, not copies.
    EXPECT_EQ(walk->Frames()[1], art.Sprite("enemies/HalfStep/walk_1"));
    EXPECT_EQ(walk->Frames()[1]->SizePixels().y, 48.0f);

    // An unknown name: a bare sprite of that name (the back end's placeholder), and a held still.
    EXPECT_FALSE(art.HasSprite("Rings/slot"));
    EXPECT_EQ(art.Sprite("Rings/slot")->Path(), "Rings/slot");
    EXPECT_EQ(art.Clip("enemies/HalfStep/death"), nullptr);
    auto still = art.ClipOrStill("enemies/HalfStep/death", "enemies/HalfStep/walk_0");
    ASSERT_EQ(still->FrameCount(), 1);
    EXPECT_EQ(still->Frames()[0], art.Sprite("enemies/HalfStep/walk_0"));
}

TEST(ArtManifest, ABrokenFileNamesTheFieldAndKeepsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sprites": 3})", "art/manifest.json: sprites: must be a list"},
        {R"({"sprites": [{"path": "x"}]})", "art/manifest.json: sprites[0].name: must be a text"},
        {R"({"sprites": [{"name": "a", "size": [1]}]})", "art/manifest.json: sprites[0].size: must be two numbers"},
        {R"({"sprites": [{"name": "a"}], "sequences": [{"name": "s", "frames": ["b"], "fps": 5}]})",
         "art/manifest.json: sequences[0].frames: \"b\" is not a sprite of the manifest"},
        {R"({"sprites": [{"name": "a"}], "sequences": [{"name": "s", "frames": ["a"], "fps": 0}]})",
         "art/manifest.json: sequences[0].fps: must be a whole number from 1 to 120"},
        {"not json", "art/manifest.json: not a JSON object"},
    };
    for (const auto& [text, error] : cases) {
        ArtManifest art;
        ASSERT_EQ(art.Parse(kSmall), "");
        EXPECT_EQ(art.Parse(text), error) << text;
        EXPECT_EQ(art.SpriteCount(), 0u) << text;
    }
}

TEST(ArtManifest, TheShippedArtHasEverySequenceTheGameAsksFor) {
    ArtManifest art;
    ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
    for (const char* name : {"bodrin/sleep", "bodrin/poke_startle", "bodrin/poke_grumble", "enemies/HalfStep/idle",
                             "enemies/HalfStep/walk", "enemies/HalfStep/death", "towers/Base/shot_0"})
        EXPECT_NE(art.Clip(name), nullptr) << name;
    EXPECT_TRUE(art.Loops("bodrin/sleep"));
    EXPECT_FALSE(art.Loops("enemies/HalfStep/death"));
}

}  // namespace
}  // namespace duskmere
