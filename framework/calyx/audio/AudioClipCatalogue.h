#pragma once
// The game's sound clips as authored data (content/sounds/clips.json): each clip has a
// name and a length, and either a file or synthesis parameters. Loading validates the
// whole file and registers every clip with the engine's AudioSystem.
//
//   { "version": 1,
//     "clips": [
//       { "name": "Rings/Tick", "file": "sounds/rings/tick.wav", "length": 0.06 },
//       { "name": "Enemies/Death", "synth": { "wave": "noise", "frequency": 220,
//                                             "volume": 0.6 }, "length": 0.3 } ] }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
};

class AudioClipCatalogue {
public:
    static constexpr std::int32_t mk_iVersion = 1;
    static constexpr std::string_view mk_sDefaultFile = "sounds/clips.json";

    // Parses and validates; on failure returns false and error holds one line naming the
    // source, the field and what is wrong ("sounds/clips.json: clips[2].length: must be greater than 0").
    bool Parse(std::string_view sJson, std::string_view sSourceName, std::string& sError);
    // Reads <content dir>/sounds/clips.json.
    bool LoadFile(const std::string& sContentDir, std::string& sError);
    // Registers (or replaces) every clip with the audio system; the resource path is the
    // file, or "synth:<wave>:<frequency>:<volume>" for synthesised clips.
    void RegisterAll(engine::AudioSystem& kAudio) const;

    const std::vector<AudioClipEntry>& Clips() const { return m_aClips; }
    const AudioClipEntry* Find(std::string_view sName) const;

private:
    std::vector<AudioClipEntry> m_aClips;
};

}  // namespace calyx
