#pragma once
// The rich-text size tag of labels: "PRODUCTION\n<size=90>x3</size>" is the run
// "PRODUCTION\n" at the label's size and "x3" at 90. Tags nest; an unknown or broken tag
// stays in the text as written, and a stray closing tag is dropped.

#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct TextRun {
    std::string text;
    int size = 0;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize);

}  // namespace engine::sdl
