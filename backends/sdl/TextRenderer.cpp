#include "backends/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/RichText.h"
#include "backends/sdl/SdlBasics.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr std::uint64_t kKeepFrames = 120;
constexpr std::size_t kSoftLimit = 256;

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontPath)
    : m_renderer(renderer), m_fontPath(std::move(fontPath)) {
    if (TTF_Font* probe = TTF_OpenFont(m_fontPath.c_str(), 16)) {
        m_fontOk = true;
        TTF_SetFontHinting(probe, TTF_HINTING_LIGHT);
        m_fonts[16] = probe;
    } else {
        Log::Error("TextRenderer - Init(). Can't open the font {} ({}); text will not be drawn. "
                   "Install the Debian package fonts-dejavu-core.",
                   m_fontPath, SdlError());
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, s] : m_strings)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::Font(int size) const {
    if (!m_fontOk) return nullptr;
    size = std::clamp(size, 1, 1000);
    auto it = m_fonts.find(size);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(m_fontPath.c_str(), size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    m_fonts[size] = f;
    return f;
}

float TextRenderer::TextWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

std::vector<TextRenderer::Line> TextRenderer::Layout(std::string_view richText, int size, float maxWidth,
                                                     float lineSpacing) {
    std::vector<Line> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    auto place = [&](const std::string& text, int pieceSize, TTF_Font* font) {
        Line& line = lines.back();
        float w = TextWidth(font, text);
        // Neighbouring words of one size join into one piece: fewer textures.
        if (!line.pieces.empty() && line.pieces.back().size == pieceSize &&
            line.pieces.back().x + line.pieces.back().width == line.width) {
            Piece& p = line.pieces.back();
            p.text += text;
            p.width = TextWidth(font, p.text);
            line.width = p.x + p.width;
        } else {
            line.pieces.push_back({text, pieceSize, line.width, w});
            line.width += w;
        }
        line.height = std::max(line.height, static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing);
        line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(font)));
    };

    for (const TextRun& run : ParseRichText(richText, size)) {
        TTF_Font* font = Font(run.size);
        if (!font) continue;
        std::size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                if (lines.back().height == 0) lines.back().height = TTF_FontLineSkip(font) * lineSpacing;
                newLine();
                ++i;
                continue;
            }
            // A word with the spaces that follow it.
            std::size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
            std::size_t k = j;
            while (k < s.size() && s[k] == ' ') ++k;
            std::string word = s.substr(i, j - i);
            std::string spaced = s.substr(i, k - i);
            if (maxWidth > 0 && lines.back().width > 0 && lines.back().width + TextWidth(font, word) > maxWidth) {
                // Trailing spaces of the broken line don't count towards its width.
                Line& l = lines.back();
                if (!l.pieces.empty()) {
                    Piece& p = l.pieces.back();
                    while (!p.text.empty() && p.text.back() == ' ') p.text.pop_back();
                    p.width = TextWidth(Font(p.size), p.text);
                    l.width = p.x + p.width;
                }
                newLine();
            }
            place(spaced, run.size, font);
            i = k;
        }
    }
    for (Line& l : lines) {
        if (l.height == 0) {
            TTF_Font* f = Font(size);
            if (f) {
                l.height = TTF_FontLineSkip(f) * lineSpacing;
                l.ascent = static_cast<float>(TTF_FontAscent(f));
            }
        }
        // Trailing spaces are not part of the visible width.
        if (!l.pieces.empty()) {
            Piece& p = l.pieces.back();
            std::string trimmed = p.text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            if (trimmed.size() != p.text.size()) l.width = p.x + TextWidth(Font(p.size), trimmed);
        }
    }
    return lines;
}

Vector2 TextRenderer::Measure(std::string_view richText, int size, float maxWidth) {
    if (!m_fontOk) return {};
    Vector2 out;
    for (const Line& l : Layout(richText, size, maxWidth, 1.0f)) {
        out.x = std::max(out.x, l.width);
        out.y += l.height;
    }
    return out;
}

const TextRenderer::CachedString* TextRenderer::Rendered(const std::string& text, int size, SDL_Color color) {
    std::uint32_t rgba = (std::uint32_t{color.r} << 24) | (std::uint32_t{color.g} << 16) |
                         (std::uint32_t{color.b} << 8) | color.a;
    Key key{text, size, rgba};
    auto it = m_strings.find(key);
    if (it == m_strings.end()) {
        CachedString c;
        TTF_Font* font = Font(size);
        SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}) : nullptr;
        if (s) {
            c.texture = SDL_CreateTextureFromSurface(m_renderer, s);
            c.w = s->w;
            c.h = s->h;
            SDL_FreeSurface(s);
            if (c.texture) {
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(c.texture, color.a);
            }
        }
        it = m_strings.emplace(std::move(key), c).first;
    }
    it->second.lastUsed = m_frame;
    return it->second.texture ? &it->second : nullptr;
}

void TextRenderer::Draw(std::string_view richText, const SDL_FRect& rect, const TextStyle& style) {
    if (!m_fontOk || richText.empty()) return;
    std::vector<Line> lines = Layout(richText, style.size, style.wrap ? rect.w : 0, style.lineSpacing);
    float total = 0;
    for (const Line& l : lines) total += l.height;
    float y = rect.y;
    if (style.vertical == VAlign::Middle) y += (rect.h - total) * 0.5f;
    if (style.vertical == VAlign::Bottom) y += rect.h - total;
    SDL_Color color = ToSdlColor(style.color);
    for (const Line& l : lines) {
        float x = rect.x;
        if (style.horizontal == HAlign::Center) x += (rect.w - l.width) * 0.5f;
        if (style.horizontal == HAlign::Right) x += rect.w - l.width;
        for (const Piece& p : l.pieces) {
            const CachedString* c = Rendered(p.text, p.size, color);
            TTF_Font* f = Font(p.size);
            if (!c || !f) continue;
            // Pieces of several sizes share the line's baseline; whole pixels keep glyphs crisp.
            float top = y + l.ascent - static_cast<float>(TTF_FontAscent(f));
            SDL_FRect dst{std::round(x + p.x), std::round(top), static_cast<float>(c->w), static_cast<float>(c->h)};
            SDL_RenderCopyF(m_renderer, c->texture, nullptr, &dst);
        }
        y += l.height;
    }
}

float TextRenderer::Width(std::string_view utf8, float fontSize) const {
    TTF_Font* f = Font(static_cast<int>(std::lround(fontSize)));
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float TextRenderer::LineHeight(float fontSize) const {
    TTF_Font* f = Font(static_cast<int>(std::lround(fontSize)));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : fontSize * 1.2f;
}

float TextRenderer::Ascent(float fontSize) const {
    TTF_Font* f = Font(static_cast<int>(std::lround(fontSize)));
    return f ? static_cast<float>(TTF_FontAscent(f)) : fontSize * 0.9f;
}

void TextRenderer::DrawPiece(const std::string& text, int pixelSize, float x, float y, Color color) {
    if (!m_fontOk || text.empty()) return;
    const CachedString* c = Rendered(text, pixelSize, ToSdlColor(color));
    if (!c) return;
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(c->w), static_cast<float>(c->h)};
    SDL_RenderCopyF(m_renderer, c->texture, nullptr, &dst);
}

void TextRenderer::EndFrame() {
    ++m_frame;
    if (m_strings.size() <= kSoftLimit) return;
    for (auto it = m_strings.begin(); it != m_strings.end();) {
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_strings.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
