#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {

std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // stray continuation byte: one unit, so broken text still lays out
}

enum class TokenKind { Word, Space, Newline };

struct Token {
    TokenKind kind;
    std::string text;
    float size;
};

std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                tokens.push_back({TokenKind::Newline, "", run.size});
                ++i;
            } else if (c == ' ' || c == '\t') {
                tokens.push_back({TokenKind::Space, std::string(1, ' '), run.size});
                ++i;
            } else {
                std::size_t j = i;
                while (j < s.size() && s[j] != '\n' && s[j] != ' ' && s[j] != '\t') j += CodePointLength(static_cast<unsigned char>(s[j]));
                j = std::min(j, s.size());
                tokens.push_back({TokenKind::Word, s.substr(i, j - i), run.size});
                i = j;
            }
        }
    }
    return tokens;
}

struct Builder {
    const ITextMeasurer& m;
    float limit;  // 0: no wrapping
    std::vector<TextLine> lines;
    // Per line: the size it takes when empty, and whether wrapping opened it.
    std::vector<float> sizes;
    std::vector<bool> wrapped;

    TextLine& Current() { return lines.back(); }
    void NewLine(float size, bool byWrap) {
        lines.emplace_back();
        sizes.push_back(size);
        wrapped.push_back(byWrap);
    }

    void Add(const std::string& text, float size, float width) {
        TextLine& line = Current();
        if (!line.pieces.empty() && line.pieces.back().size == size) {
            line.pieces.back().text += text;
            line.pieces.back().width += width;
        } else {
            TextPiece p;
            p.text = text;
            p.size = size;
            p.x = line.width;
            p.width = width;
            line.pieces.push_back(std::move(p));
        }
        line.width += width;
    }

    // Drops spaces at the end of a line that was wrapped.
    void TrimTrailingSpaces() {
        TextLine& line = Current();
        while (!line.pieces.empty()) {
            TextPiece& p = line.pieces.back();
            std::size_t keep = p.text.find_last_not_of(' ');
            std::size_t cut = keep == std::string::npos ? p.text.size() : p.text.size() - keep - 1;
            if (cut == 0) break;
            float w = m.Width(std::string(cut, ' '), p.size);
            p.text.resize(p.text.size() - cut);
            p.width -= w;
            line.width -= w;
            if (!p.text.empty()) break;
            line.pieces.pop_back();
        }
    }

    void Wrap(float size) {
        TrimTrailingSpaces();
        NewLine(size, true);
    }

    void AddWord(const std::string& word, float size) {
        float w = m.Width(word, size);
        if (limit > 0 && Current().width > 0 && Current().width + w > limit) Wrap(size);
        if (limit > 0 && w > limit) {
            // Longer than a line: break between code points, at least one per line.
            std::size_t i = 0;
            while (i < word.size()) {
                std::size_t j = i;
                std::string part;
                float pw = 0;
                while (j < word.size()) {
                    std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(word[j])), word.size() - j);
                    std::string next = part + word.substr(j, n);
                    float nw = m.Width(next, size);
                    if (!part.empty() && Current().width + nw > limit) break;
                    part = std::move(next);
                    pw = nw;
                    j += n;
                }
                if (part.empty()) break;
                if (Current().width > 0 && Current().width + pw > limit) Wrap(size);
                Add(part, size, pw);
                i = j;
                if (i < word.size()) Wrap(size);
            }
            return;
        }
        Add(word, size, w);
    }
};

}  // namespace

float MonospaceTextMeasurer::Width(std::string_view utf8, float fontSize) const {
    std::size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return static_cast<float>(count) * 0.5f * fontSize;
}

TextMeasurement& TextMeasurement::Of(Engine& engine) { return engine.Services().Get<TextMeasurement>(); }

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const Rect& rect,
                                    const TextLayoutSettings& settings, const ITextMeasurer& measurer) {
    Builder b{measurer, settings.wrap && rect.width > 0 ? rect.width : 0.0f, {}, {}, {}};
    b.NewLine(runs.empty() ? 0.0f : runs.front().size, false);
    for (const Token& t : Tokenise(runs)) {
        switch (t.kind) {
            case TokenKind::Newline:
                b.NewLine(t.size, false);
                break;
            case TokenKind::Space:
                // No spaces at the start of a line made by wrapping.
                if (!(b.Current().pieces.empty() && b.wrapped.back())) b.Add(t.text, t.size, measurer.Width(t.text, t.size));
                break;
            case TokenKind::Word:
                b.AddWord(t.text, t.size);
                break;
        }
    }

    TextLayoutResult result;
    float total = 0, widest = 0;
    std::vector<float> ascents;
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        TextLine& line = b.lines[i];
        float height = 0, ascent = 0;
        if (line.pieces.empty()) {
            float s = b.sizes[i];
            height = measurer.LineHeight(s);
            ascent = measurer.Ascent(s);
        }
        for (const TextPiece& p : line.pieces) {
            height = std::max(height, measurer.LineHeight(p.size));
            ascent = std::max(ascent, measurer.Ascent(p.size));
        }
        line.height = height * settings.lineSpacing;
        ascents.push_back(ascent);
        total += line.height;
        widest = std::max(widest, line.width);
    }

    int a = static_cast<int>(settings.alignment);
    int column = a % 3, row = a / 3;  // column: left/centre/right; row: upper/middle/lower
    float y = rect.YMax();
    if (row == 1) y = rect.YMax() - (rect.height - total) * 0.5f;
    if (row == 2) y = rect.y + total;
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        TextLine& line = b.lines[i];
        float x0 = rect.x;
        if (column == 1) x0 = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x0 = rect.XMax() - line.width;
        line.top = y;
        line.baseline = y - ascents[i];
        for (TextPiece& p : line.pieces) {
            p.x += x0;
            p.baseline = line.baseline;
            p.top = line.baseline + measurer.Ascent(p.size);
        }
        y -= line.height;
    }
    result.lines = std::move(b.lines);
    result.size = {widest, total};
    return result;
}

}  // namespace engine
