#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";

// A well-formed opening tag at the start of s: its length and size.
bool MatchOpen(std::string_view s, std::size_t& length, float& size) {
    if (s.substr(0, kOpen.size()) != kOpen) return false;
    std::size_t i = kOpen.size();
    std::size_t start = i;
    bool dot = false;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !dot))) {
        if (s[i] == '.') dot = true;
        ++i;
    }
    if (i == start || i >= s.size() || s[i] != '>') return false;
    std::string_view number = s.substr(start, i - start);
    if (number.front() == '.' || number.back() == '.') return false;
    float value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size() || value <= 0) return false;
    length = i + 1;
    size = value;
    return true;
}

void Append(std::vector<TextRun>& runs, std::string& pending, float size) {
    if (pending.empty()) return;
    if (!runs.empty() && runs.back().size == size)
        runs.back().text += pending;
    else
        runs.push_back({pending, size});
    pending.clear();
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize) {
    std::vector<TextRun> runs;
    std::vector<float> sizes{baseSize};
    std::string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            std::size_t length = 0;
            float size = 0;
            if (MatchOpen(rest, length, size)) {
                Append(runs, pending, sizes.back());
                sizes.push_back(size);
                i += length;
                continue;
            }
            if (rest.substr(0, kClose.size()) == kClose && sizes.size() > 1) {
                Append(runs, pending, sizes.back());
                sizes.pop_back();
                i += kClose.size();
                continue;
            }
        }
        pending += text[i++];
    }
    Append(runs, pending, sizes.back());
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, 1.0f)) out += r.text;
    return out;
}

}  // namespace engine
