/*
 * Holds recorded input as two lists ordered by frame, events and time steps, and converts them to
 * and from a line-based text format. Add and SetDelta never let the stored frame numbers go
 * backwards, because EventsOfFrame and DeltaOfFrame find a frame by binary search. ToText merges
 * the two lists by frame, while FromText checks the header, splits lines into words and stops at
 * the first bad line, reporting its number. Line and ParseEvent are the two halves of the event
 * format, so a change to one needs the matching change in the other.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <fmt/format.h>

namespace engine {
namespace {

// First word of the header line; FromText rejects a file that starts with anything else, so
// changing it makes existing recordings unreadable.
constexpr std::string_view kMagic = "duskmere-input";

// Nine significant digits are enough for a float to be read back as exactly the same value, so
// saving and loading does not drift.
std::string Float(float v) { return fmt::format("{:.9g}", v); }
const char* UpDown(bool down) { return down ? "down" : "up"; }

std::string Line(std::uint64_t frame, const InputEvent& event) {
    return std::visit(
        [frame](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TouchEvent>)
                return fmt::format("{} touch {} {} {} {}", frame, e.fingerId, ToString(e.phase), Float(e.position.x),
                                   Float(e.position.y));
            else if constexpr (std::is_same_v<T, MouseMoveEvent>)
                return fmt::format("{} mouse {} {}", frame, Float(e.position.x), Float(e.position.y));
            else if constexpr (std::is_same_v<T, MouseButtonEvent>)
                return fmt::format("{} button {} {}", frame, ToString(e.button), UpDown(e.down));
            else if constexpr (std::is_same_v<T, MouseWheelEvent>)
                return fmt::format("{} wheel {}", frame, Float(e.delta));
            else if constexpr (std::is_same_v<T, KeyEvent>)
                return fmt::format("{} key {} {}", frame, ToString(e.key), UpDown(e.down));
            else if constexpr (std::is_same_v<T, GamepadConnectionEvent>)
                return fmt::format("{} pad {} {}", frame, e.gamepad, e.connected ? "connect" : "disconnect");
            else if constexpr (std::is_same_v<T, GamepadButtonEvent>)
                return fmt::format("{} padbutton {} {} {}", frame, e.gamepad, ToString(e.button), UpDown(e.down));
            else
                return fmt::format("{} padaxis {} {} {}", frame, e.gamepad, ToString(e.axis), Float(e.value));
        },
        event);
}

// Splits on spaces; the words point into the line.
std::vector<std::string_view> Words(std::string_view line) {
    // The views are valid only while the line's text is unchanged, so FromText must finish with
    // them before its next getline.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Trailing blanks leave j equal to i, and no empty word is added. "7 key A down\r" gives
        // four words, so Windows line endings do no harm.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

template <class T>
bool Number(std::string_view s, T& out) {
    // The whole word must be consumed: "12x" stops at the x and fails, as do an empty word and a
    // value out of range for T.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", so these are turned away here before they can reach
// positions, deltas or axis values.
bool Finite(std::string_view s, float& out) { return Number(s, out) && std::isfinite(out); }

std::optional<bool> ParseUpDown(std::string_view s) {
    if (s == "down") return true;
    if (s == "up") return false;
    return std::nullopt;
}

// Parses the words after the frame number; returns the problem or empty on success.
std::string ParseEvent(const std::vector<std::string_view>& w, InputEvent& out) {
    // The caller must pass at least two words. `out` is assigned only once an event has passed its
    // checks.
    const std::string_view kind = w[1];
    // n counts the words after the frame number and the kind: a touch line needs 4, so 6 in total.
    // A known kind with the wrong count falls through to the final else.
    auto need = [&](std::size_t n) { return w.size() == n + 2; };
    if (kind == "touch" && need(4)) {
        TouchEvent e;
        auto phase = TouchPhaseFromName(w[3]);
        if (!Number(w[2], e.fingerId) || !phase || !Finite(w[4], e.position.x) || !Finite(w[5], e.position.y))
            return "bad touch event";
        e.phase = *phase;
        out = e;
    } else if (kind == "mouse" && need(2)) {
        MouseMoveEvent e;
        if (!Finite(w[2], e.position.x) || !Finite(w[3], e.position.y)) return "bad mouse position";
        out = e;
    } else if (kind == "button" && need(2)) {
        auto b = MouseButtonFromName(w[2]);
        auto d = ParseUpDown(w[3]);
        if (!b || !d) return "bad mouse button event";
        out = MouseButtonEvent{*b, *d};
    } else if (kind == "wheel" && need(1)) {
        MouseWheelEvent e;
        if (!Finite(w[2], e.delta)) return "bad wheel delta";
        out = e;
    } else if (kind == "key" && need(2)) {
        auto k = KeyFromName(w[2]);
        auto d = ParseUpDown(w[3]);
        if (!k || !d) return "bad key event";
        out = KeyEvent{*k, *d};
    } else if (kind == "pad" && need(2)) {
        GamepadConnectionEvent e;
        // Both spellings are checked here, so on the next line anything other than "connect" can
        // only be "disconnect".
        if (!Number(w[2], e.gamepad) || (w[3] != "connect" && w[3] != "disconnect")) return "bad pad event";
        e.connected = w[3] == "connect";
        out = e;
    } else if (kind == "padbutton" && need(3)) {
        GamepadButtonEvent e;
        auto b = GamepadButtonFromName(w[3]);
        auto d = ParseUpDown(w[4]);
        if (!Number(w[2], e.gamepad) || !b || !d) return "bad pad button event";
        e.button = *b;
        e.down = *d;
        out = e;
    } else if (kind == "padaxis" && need(3)) {
        GamepadAxisEvent e;
        auto a = GamepadAxisFromName(w[3]);
        if (!Number(w[2], e.gamepad) || !a || !Finite(w[4], e.value)) return "bad pad axis event";
        e.axis = *a;
        out = e;
    } else {
        return fmt::format("unknown or malformed event '{}'", kind);
    }
    return {};
}

}  // namespace

void InputRecording::Add(std::uint64_t frame, const InputEvent& event) {
    // An event with an earlier frame is moved up to the last stored one: after frame 12, an event
    // for frame 10 is stored as 12. This keeps the list sorted and the events in the order they
    // were added.
    if (!m_entries.empty() && frame < m_entries.back().frame) frame = m_entries.back().frame;
    m_entries.push_back({frame, event});
}

// Takes the later of the two lists' ends, since time steps can run on after the final event. An
// empty recording gives 0, the same as one that holds only frame 0.
std::uint64_t InputRecording::LastFrame() const {
    std::uint64_t last = m_entries.empty() ? 0 : m_entries.back().frame;
    if (!m_deltas.empty()) last = std::max(last, m_deltas.back().frame);
    return last;
}

void InputRecording::SetDelta(std::uint64_t frame, float seconds) {
    // Frames in m_deltas stay unique and ascending. A repeated or earlier frame overwrites the
    // last step instead of adding one: with frame 5 last, a call for frame 3 changes the value of
    // frame 5.
    if (!m_deltas.empty() && frame <= m_deltas.back().frame) {
        m_deltas.back().seconds = seconds;
        return;
    }
    m_deltas.push_back({frame, seconds});
}

float InputRecording::DeltaOfFrame(std::uint64_t frame) const {
    auto it = std::lower_bound(m_deltas.begin(), m_deltas.end(), frame,
                               [](const Delta& d, std::uint64_t f) { return d.frame < f; });
    // lower_bound gives the first step at or after the frame, so the frame must be compared too.
    // -1 means no step is stored; it cannot be mistaken for a step read by FromText, which are all
    // above 0.
    return it != m_deltas.end() && it->frame == frame ? it->seconds : -1.0f;
}

std::span<const InputRecording::Entry> InputRecording::EventsOfFrame(std::uint64_t frame) const {
    auto lo = std::lower_bound(m_entries.begin(), m_entries.end(), frame,
                               [](const Entry& e, std::uint64_t f) { return e.frame < f; });
    // With entries at frames 3, 5, 5, 8, asking for 5 gives the two middle ones; asking for 4
    // makes lo and hi meet, an empty span. The span points into m_entries, so a later Add may
    // invalidate it.
    auto hi = std::upper_bound(lo, m_entries.end(), frame, [](std::uint64_t f, const Entry& e) { return f < e.frame; });
    return {lo, hi};
}

std::string InputRecording::ToText() const {
    // The current version is written even when the recording was read from an older one.
    std::string out = fmt::format("{} {}\n", kMagic, kVersion);
    // Each frame's step first, then its events, frames ascending.
    std::size_t d = 0;
    for (const Entry& e : m_entries) {
        // `d` carries on across entries, so a step is written once. With steps at 1, 2, 3 and one
        // event at 2, this writes steps 1 and 2, then the event follows, and step 3 is left for
        // the loop below.
        for (; d < m_deltas.size() && m_deltas[d].frame <= e.frame; ++d)
            out += fmt::format("{} dt {}\n", m_deltas[d].frame, Float(m_deltas[d].seconds));
        out += Line(e.frame, e.event);
        out += '\n';
    }
    for (; d < m_deltas.size(); ++d) out += fmt::format("{} dt {}\n", m_deltas[d].frame, Float(m_deltas[d].seconds));
    return out;
}

std::optional<InputRecording> InputRecording::FromText(const std::string& text, std::string& error) {
    InputRecording rec;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = false;
    int version = 0;
    std::uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        auto w = Words(line);
        // Blank and comment lines may come anywhere, even before the header. They are counted
        // already, so error messages match the line numbers of the file.
        if (w.empty() || w[0].starts_with("#")) continue;
        if (!header) {
            if (w.size() != 2 || w[0] != kMagic || !Number(w[1], version)) {
                error = fmt::format("line {}: not an input recording (expected '{} {}')", number, kMagic, kVersion);
                return std::nullopt;
            }
            if (version < kOldestReadVersion || version > kVersion) {
                error = fmt::format("line {}: unsupported recording version {} (this build reads {} to {})", number,
                                    version, kOldestReadVersion, kVersion);
                return std::nullopt;
            }
            header = true;
            continue;
        }
        std::uint64_t frame = 0;
        if (w.size() < 2 || !Number(w[0], frame)) {
            error = fmt::format("line {}: expected '<frame> <event> ...'", number);
            return std::nullopt;
        }
        // Equal frames are fine, as a frame may have a step and several events. The check covers
        // both kinds of line, and it is what lets events be appended below without going through
        // Add.
        if (frame < lastFrame) {
            error = fmt::format("line {}: frame {} comes after frame {}", number, frame, lastFrame);
            return std::nullopt;
        }
        lastFrame = frame;
        if (w[1] == "dt") {
            float seconds = 0;
            // The word count is tested before w[2] is read. Version 1 files may not contain steps,
            // and a step of 0 is refused while exactly 1 is accepted.
            if (version < 2 || w.size() != 3 || !Finite(w[2], seconds) || seconds <= 0 || seconds > 1.0f) {
                error = fmt::format("line {}: bad time step (a version 2 line '<frame> dt <seconds>', 0 < seconds <= 1)",
                                    number);
                return std::nullopt;
            }
            rec.SetDelta(frame, seconds);
            continue;
        }
        InputEvent ev;
        if (auto problem = ParseEvent(w, ev); !problem.empty()) {
            error = fmt::format("line {}: {}", number, problem);
            return std::nullopt;
        }
        rec.m_entries.push_back({frame, ev});
    }
    // Reached without a header only if the text had nothing but blank or comment lines. A header
    // alone is valid and gives an empty recording.
    if (!header) {
        error = "empty file: not an input recording";
        return std::nullopt;
    }
    return rec;
}

}  // namespace engine
