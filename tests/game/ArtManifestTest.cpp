// The art manifest as the game reads it: sprites keep the art's size and pivot whatever the
// case of the name, sequences share their frames, and a broken file names the field.

#include <gtest/gtest.h>

#include <cctype>

#include "duskmere/BuildConfig.h"
#include "game/content/ArtManifest.h"

#include <nlohmann/json.hpp>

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

// The fast reader takes the manifest straight from its text; whatever the text, it must end
// as the document reader ends: the same problem, or the same sprites and sequences (fields in
// any order, names given twice, escapes, nesting it skips).
TEST(ArtManifest, TheFastReaderReadsEveryManifestAsTheDocumentReader) {
    const std::string texts[] = {
        kSmall,
        R"({"sequences": [{"fps": 8, "frames": ["b\u0041"], "name": "s"}], "pixelsPerUnit": 25,
            "sprites": [{"size": [2, 3], "name": "a"}, {"name": "BA", "pixelsPerUnit": 0.5}, {"name": "ba", "x": [{}]}]})",
        R"({"sprites": [{"name": "a", "name": "b", "size": [1, 2], "size": [3, 4]}], "sprites": [{"name": "c"}]})",
        R"({"sprites": [{"name": "a", "size": [1, 2, 3]}]})",
        R"({"sprites": [{"name": "a", "size": [1, 2], "size": [1]}]})",
        R"({"sprites": [{"name": "a", "size": [1], "size": [1, 2]}]})",
        R"({"sprites": [{"name": "a"}], "sequences": [{"name": "s", "frames": ["a"], "fps": 5.0}]})",
        R"({"sprites": [{"name": "a"}], "sequences": [{"name": "s", "frames": ["a"], "fps": 4, "loop": 1}]})",
        R"({"sprites": [{"name": "a"}], "sequences": [{"name": "s", "frames": [], "fps": 4}]})",
        R"({"sprites": [{"name": "a"}], "sequences": [{"name": "s", "frames": ["A"], "frames": ["x"], "fps": 4}]})",
        R"({"sprites": [{"name": "a", "pixelsPerUnit": 0}], "pixelsPerUnit": 1e6})",
        R"({"sprites": []} x)",
        R"({"pixelsPerUnit": 2})",
        "\xEF\xBB\xBF{\"sprites\": [{\"name\": \"a\"}]}",
    };
    for (const std::string& text : texts) {
        ArtManifest fast, general;
        EXPECT_EQ(fast.Parse(text), general.ParseWithGeneralParser(text)) << text;
        ASSERT_EQ(fast.SpriteCount(), general.SpriteCount()) << text;
        ASSERT_EQ(fast.SequenceCount(), general.SequenceCount()) << text;
        for (const char* name : {"a", "b", "c", "ba", "BA", "enemies/HalfStep/walk_1", "ui/lifebar_fill"}) {
            EXPECT_EQ(fast.HasSprite(name), general.HasSprite(name)) << text << " " << name;
            auto x = fast.Sprite(name), y = general.Sprite(name);
            EXPECT_EQ(x->Path(), y->Path()) << text;
            EXPECT_EQ(x->PixelsPerUnit(), y->PixelsPerUnit()) << text;
            EXPECT_EQ(x->SizePixels().x, y->SizePixels().x) << text;
            EXPECT_EQ(x->Pivot().y, y->Pivot().y) << text;
        }
        for (const char* name : {"s", "enemies/HalfStep/walk"}) {
            auto x = fast.Clip(name), y = general.Clip(name);
            ASSERT_EQ(!x, !y) << text;
            if (!x) continue;
            EXPECT_EQ(x->FPS(), y->FPS()) << text;
            ASSERT_EQ(x->FrameCount(), y->FrameCount()) << text;
            for (int f = 0; f < x->FrameCount(); ++f) EXPECT_EQ(x->Frames()[f]->Path(), y->Frames()[f]->Path()) << text;
        }
        // The document the back end gets is the general parser's.
        if (fast.SpriteCount() > 0) {
            ASSERT_TRUE(fast.Document());
            EXPECT_EQ(*fast.Document(), nlohmann::json::parse(text, nullptr, false)) << text;
        }
    }
}

// A name given to two sprites (in any case) is the later one, as a sequence's frame too.
TEST(ArtManifest, ALaterSpriteOfTheSameNameReplacesTheEarlierOne) {
    ArtManifest art;
    ASSERT_EQ(art.Parse(R"({"sprites": [{"name": "a/B", "size": [1, 1]}, {"name": "z"}, {"name": "A/b", "size": [2, 2]}],
                           "sequences": [{"name": "s", "frames": ["a/b"], "fps": 3}]})"),
              "");
    EXPECT_EQ(art.SpriteCount(), 2u);
    EXPECT_EQ(art.Sprite("a/b")->Path(), "A/b");
    EXPECT_EQ(art.Clip("S")->Frames()[0], art.Sprite("A/B"));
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

// Every one of the shipped manifest's hundreds of names is found, in its own case and in
// capitals, and near misses are not.
TEST(ArtManifest, EveryShippedSpriteIsFoundByItsNameInAnyCase) {
    ArtManifest art;
    ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
    const auto doc = art.Document();
    ASSERT_NE(doc, nullptr);
    std::size_t names = 0;
    for (const auto& sprite : (*doc)["sprites"]) {
        const std::string name = sprite["name"].get<std::string>();
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_TRUE(art.HasSprite(name)) << name;
        EXPECT_EQ(art.Sprite(upper)->Path(), name);
        EXPECT_FALSE(art.HasSprite(name + "~")) << name;
        EXPECT_FALSE(art.HasSprite("~" + name)) << name;
        ++names;
    }
    EXPECT_EQ(names, art.SpriteCount());
    EXPECT_GT(names, 500u);
}

}  // namespace
}  // namespace duskmere
