#pragma once
// Text with SDL2_ttf in DejaVu Sans: rich-text size runs, word wrapping, alignment and
// colour. Rendered strings are cached by (text, pixel size, colour) and dropped when
// unused for a while, so a label that does not change costs one texture copy a frame.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backends/sdl/FreeTypeMeasurer.h"
#include "engine/math/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine::sdl {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int size = 36;  // pixels
    Color color = Color::White();
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

class TextRenderer : public ITextMeasurer {
public:
    static constexpr const char* kDefaultFont = kWindowFontPath;

    // Logs an error naming the font package when the font can't be opened; text is then
    // skipped but nothing else fails.
    explicit TextRenderer(SDL_Renderer* renderer, std::string fontPath = kDefaultFont);
    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool HasFont() const { return m_fontOk; }

    // Size of the laid-out text in pixels; maxWidth <= 0 means no wrapping.
    Vector2 Measure(std::string_view richText, int size, float maxWidth = 0);
    // Draws into a rectangle given in SDL pixels (top left origin).
    void Draw(std::string_view richText, const SDL_FRect& rect, const TextStyle& style);

    // The UI's measurer: sizes of DejaVu Sans at the nearest whole pixel size.
    float Width(std::string_view utf8, float fontSize) const override;
    float LineHeight(float fontSize) const override;
    float Ascent(float fontSize) const override;

    // One piece of laid-out text with its top-left corner at (x, y) in SDL pixels.
    void DrawPiece(const std::string& text, int pixelSize, float x, float y, Color color);

    // Ages the cache; strings unused for some frames are freed.
    void EndFrame();
    std::size_t CachedStrings() const { return m_strings.size(); }

private:
    struct Piece {
        std::string text;
        int size;
        float x, width;  // within the line
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, height = 0, ascent = 0;
    };
    struct CachedString {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, std::uint32_t>;

    TTF_Font* Font(int size) const;
    float TextWidth(TTF_Font* font, const std::string& s);
    std::vector<Line> Layout(std::string_view richText, int size, float maxWidth, float lineSpacing);
    const CachedString* Rendered(const std::string& text, int size, SDL_Color color);

    SDL_Renderer* m_renderer;
    std::string m_fontPath;
    bool m_fontOk = false;
    mutable std::map<int, TTF_Font*> m_fonts;
    std::map<Key, CachedString> m_strings;
    std::uint64_t m_frame = 0;
};

}  // namespace engine::sdl
