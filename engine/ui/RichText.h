#pragma once
// Rich-text size tags: "PRODUCTION\n<size=90>x{0}</size>" becomes a run at the label's size
// and a run at 90. Tags nest; a closing tag returns to the enclosing size. Anything that is
// not a well-formed size tag (other tags, "<size=abc>", a stray "</size>") stays as text;
// an unclosed tag runs to the end.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    float size = 0;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Runs in order; neighbouring runs of one size are merged, empty runs dropped.
    static std::vector<TextRun> Parse(std::string_view text, float baseSize);
    // The text with well-formed size tags removed.
    static std::string Strip(std::string_view text);
};

}  // namespace engine
