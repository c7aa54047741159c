#pragma once
// The game's view of content/art/manifest.json: every sprite with its size, pivot and scale,
// and the frame sequences, so builders make sprites that draw at the art's own size and
// clips that play at the art's own rate. Names are looked up without regard to case.
//
// The art is a service of each engine (ArtManifest::Of(engine)); the game installs the
// loaded manifest when it registers itself. Without one (tests built in code), a sprite is
// made from its name alone and a sequence is missing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"
#include "framework/calyx/animation/SpriteAnimationData.h"

namespace engine {
class Engine;
}

namespace duskmere {

class ArtManifest {
public:
    struct Sequence {
        calyx::SpriteAnimationDataPtr kClip;
        bool bLoop = false;
    };

    // Reads <content dir>/art/manifest.json. An empty string on success, else
    // "art/manifest.json: <field>: <problem>".
    std::string LoadFile(const std::string& sContentDir);
    std::string Parse(const std::string& sText, const std::string& sFile = "art/manifest.json");

    // The sprite of that name with its manifest size and pivot; unknown names give a sprite
    // of the name alone (the back end shows its placeholder).
    engine::SpritePtr Sprite(std::string_view sName) const;
    bool HasSprite(std::string_view sName) const;
    // The sequence's clip (shared), or null.
    calyx::SpriteAnimationDataPtr Clip(std::string_view sName) const;
    bool Loops(std::string_view sName) const;
    // A clip of the sequence, or of the one sprite when there is no such sequence
    // (a resting image shown as a one-frame clip), never null.
    calyx::SpriteAnimationDataPtr ClipOrStill(std::string_view sSequence, std::string_view sStill,
                                              int iFPS = 8) const;

    std::size_t SpriteCount() const { return m_kSprites.size(); }
    // The parsed manifest.json, handed to the back end so that the window does not read the
    // file a second time; parsed on first ask (a headless run never asks), null until a
    // manifest was loaded.
    std::shared_ptr<const nlohmann::json> Document() const;
    std::size_t SequenceCount() const { return m_kSequences.size(); }

    // What a cache of looked-up art was resolved from: the cache is current while the engine's
    // art is the same manifest with as many sprites and sequences (a default stamp matches none).
    struct Stamp {
        const ArtManifest* kOf = nullptr;
        std::size_t iSprites = 0;
        std::size_t iSequences = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp CurrentStamp() const { return {this, SpriteCount(), SequenceCount()}; }

    // The engine's art, made empty on first use.
    static ArtManifest& Of(engine::Engine& kEngine);
    // Copies kArt into the engine's service.
    static void Install(engine::Engine& kEngine, const ArtManifest& kArt);

    // The same text read through the general JSON parser only (the fast reader's reference;
    // tests and the fuzz target compare the two).
    std::string ParseWithGeneralParser(const std::string& sText, const std::string& sFile = "art/manifest.json");

private:
    struct SpriteRecord;
    struct NamedSequence {
        std::string sName;
        Sequence kSequence;
    };
    struct Text;
    std::string ParseText(std::string sText, const std::string& sFile, bool bQuick);
    std::string ParseDocument(const nlohmann::json& root, const std::string& sFile);
    bool ReadQuick(std::string_view sText);
    void SetSprites(std::vector<SpriteRecord>& records);
    const engine::SpritePtr* FindSprite(std::string_view sName) const;
    const NamedSequence* FindSequence(std::string_view sName) const;
    void SetSequences(std::vector<NamedSequence>& sequences);

    // Both sorted by name without regard to case, one entry per name (the last in the file).
    std::vector<engine::SpritePtr> m_kSprites;
    // Positions in m_kSprites plus one (0: empty), placed by the case-blind hash of the
    // name, so builders' lookups skip the binary search; a power of two in size.
    std::vector<std::uint32_t> m_aiSpriteSlots;
    std::vector<NamedSequence> m_kSequences;
    std::shared_ptr<Text> m_kText;  // the file's text and, once asked for, its document
};

}  // namespace duskmere
