#pragma once
// The game's sound clips as authored data (content/sounds/clips.json): each clip has a
// name and a length, and either a file or synthesis parameters; named groups of clips
// become AudioClipVariants. Loading validates the whole file and registers every clip
// with the engine's AudioSystem.
//
//   { "version": 1,
//     "clips": [
//       { "name": "Rings/Tick", "file": "sounds/ring_tick.wav", "length": 0.06, "volume": 0.5 },
//       { "name": "Enemies/Death/1", "file": "sounds/enemy_death.wav", "length": 0.45 },
//       { "name": "Enemies/Death/2", "file": "sounds/enemy_death_2.wav", "length": 0.45 },
//       { "name": "UI/Back", "synth": { "wave": "square", "frequency": 800,
//                                       "volume": 0.3 }, "length": 0.06 } ],
//     "variants": {
//       "Enemies/Death": { "selection": "RoundRobin",
//                          "clips": ["Enemies/Death/1", "Enemies/Death/2"] } } }
//
// Clips and groups share one set of names: a group never has a clip's name, so a name
// always means one thing, and MakeVariants accepts either.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/calyx/audio/AudioClipVariants.h"

namespace engine {
class AudioSystem;
}

namespace calyx {

struct ClipSynthesis {
    std::string m_sWave;      // "sine", "square", "triangle", "saw" or "noise"
    float m_fFrequency = 0;   // Hz, > 0
    float m_fVolume = 1;      // 0..1
};

struct AudioClipEntry {
    std::string m_sName;
    float m_fLength = 0;                    // seconds, > 0
    std::string m_sFile;                    // relative to the content folder; empty when synthesised
    std::optional<ClipSynthesis> m_oSynth;  // set when synthesised
    bool m_bLoop = false;                   // made to loop seamlessly
    float m_fVolume = 1;                    // volume to play it at, 0..1 (a synthesised clip's is its synth volume)
};

struct AudioVariantsEntry {
    std::string m_sName;
    eVariantsSelection m_eSelection = eVariantsSelection::Random;
    std::vector<std::string> m_asClips;     // names of clips of the catalogue, at least one
};

class AudioClipCatalogue {
public:
    static constexpr std::int32_t mk_iVersion = 1;
    static constexpr std::string_view mk_sDefaultFile = "sounds/clips.json";

    // Parses and validates; on failure returns false, keeps nothing, and error holds one line
    // naming the source, the field and what is wrong
    // ("sounds/clips.json: clips[2].length: must be greater than 0").
    bool Parse(std::string_view sJson, std::string_view sSourceName, std::string& sError);
    // Reads <content dir>/sounds/clips.json.
    bool LoadFile(const std::string& sContentDir, std::string& sError);
    // Registers (or replaces) every clip with the audio system; the resource path is the
    // file, or "synth:<wave>:<frequency>:<volume>" for synthesised clips.
    void RegisterAll(engine::AudioSystem& kAudio) const;
    // A fresh set of variants for a group, or a one-clip set for a clip, holding the clips
    // registered with the audio system; each owner keeps its own (its round-robin position).
    // Empty, with a warning, for an unknown name or when none of its clips is registered.
    std::optional<AudioClipVariants> MakeVariants(std::string_view sName, const engine::AudioSystem& kAudio) const;

    const std::vector<AudioClipEntry>& Clips() const { return m_aClips; }
    const std::vector<AudioVariantsEntry>& Variants() const { return m_aVariants; }
    const AudioClipEntry* Find(std::string_view sName) const;
    const AudioVariantsEntry* FindVariants(std::string_view sName) const;

private:
    std::vector<AudioClipEntry> m_aClips;
    std::vector<AudioVariantsEntry> m_aVariants;
};

}  // namespace calyx
