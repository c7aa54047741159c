#include "backends/sdl/RichText.h"

#include <charconv>

namespace engine::sdl {

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize) {
    std::vector<TextRun> runs;
    std::vector<int> sizes{baseSize};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().size == sizes.back())
            runs.back().text += current;
        else
            runs.push_back({current, sizes.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("size=")) {
                    std::string_view num = tag.substr(5);
                    int n = 0;
                    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
                    if (ec == std::errc() && end == num.data() + num.size() && n > 0 && n <= 1000) {
                        flush();
                        sizes.push_back(n);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

}  // namespace engine::sdl
