#pragma once
// A recorded input stream: the events fed to the input state, by frame. With the fixed
// clock and a seed, replaying it reproduces a run frame by frame.
//
// File format (text, UTF-8, one event per line, frames ascending):
//   duskmere-input 2                     header: magic and format version (1 is read too)
//   <frame> dt <seconds>                 the frame's unscaled time step (version 2; recorded
//                                        on the real clock, absent frames take the fixed step)
//   <frame> touch <finger> <phase> <x> <y>
//   <frame> mouse <x> <y>
//   <frame> button <Left|Right|Middle> <down|up>
//   <frame> wheel <delta>
//   <frame> key <name> <down|up>
//   <frame> pad <index> <connect|disconnect>
//   <frame> padbutton <index> <name> <down|up>
//   <frame> padaxis <index> <name> <value>
// Blank lines and lines starting with '#' are ignored. Floats are written with nine
// significant digits, which round-trips every 32-bit float exactly.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputRecording {
public:
    static constexpr int kVersion = 2;
    static constexpr int kOldestReadVersion = 1;

    struct Entry {
        std::uint64_t frame;
        InputEvent event;
    };

    // Frames must be appended in ascending order.
    void Add(std::uint64_t frame, const InputEvent& event);
    // The events of one frame, in the order they were recorded.
    std::span<const Entry> EventsOfFrame(std::uint64_t frame) const;
    const std::vector<Entry>& Entries() const { return m_entries; }
    // Last frame with an event or a time step; 0 when empty.
    std::uint64_t LastFrame() const;
    bool Empty() const { return m_entries.empty() && m_deltas.empty(); }

    // Time steps by frame, ascending like the events; a later step of the same frame wins.
    void SetDelta(std::uint64_t frame, float seconds);
    // The frame's recorded step, or a negative value when none was recorded.
    float DeltaOfFrame(std::uint64_t frame) const;
    bool HasDeltas() const { return !m_deltas.empty(); }

    std::string ToText() const;
    // Parses a recording; on failure returns nullopt and sets error to "line N: problem".
    static std::optional<InputRecording> FromText(const std::string& text, std::string& error);

private:
    struct Delta {
        std::uint64_t frame;
        float seconds;
    };
    std::vector<Entry> m_entries;
    std::vector<Delta> m_deltas;
};

}  // namespace engine
