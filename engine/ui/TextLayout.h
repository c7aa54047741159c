#pragma once
// Lays text runs out in a rectangle: line breaks, word wrapping, alignment. Glyph sizes come
// from an ITextMeasurer that the back end implements with its fonts; headless runs use the
// monospace fallback. Sizes and positions are in the label's local units.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"

namespace engine {

class Engine;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Advance width of UTF-8 text on one line at a font size.
    virtual float Width(std::string_view utf8, float fontSize) const = 0;
    // Distance between baselines of two lines at a font size.
    virtual float LineHeight(float fontSize) const = 0;
    // Height from a line's top to its baseline.
    virtual float Ascent(float fontSize) const = 0;
};

// Every code point 0.5 × size wide; lines 1.2 × size apart, ascent 0.9 × size.
class MonospaceTextMeasurer : public ITextMeasurer {
public:
    float Width(std::string_view utf8, float fontSize) const override;
    float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
    float Ascent(float fontSize) const override { return fontSize * 0.9f; }
};

// The measurer of one engine (an engine service): the back end's when set, else monospace.
class TextMeasurement {
public:
    static TextMeasurement& Of(Engine& engine);
    const ITextMeasurer& Measurer() const { return m_measurer ? *m_measurer : m_fallback; }
    // Not owned; clear it (nullptr) before it dies.
    void SetMeasurer(const ITextMeasurer* measurer) { m_measurer = measurer; }

private:
    const ITextMeasurer* m_measurer = nullptr;
    MonospaceTextMeasurer m_fallback;
};

struct TextPiece {
    std::string text;   // one run's part on one line
    float size = 0;     // font size
    float x = 0;        // left edge
    float top = 0;      // top of the piece's own line box (baseline + ascent at its size)
    float baseline = 0; // the line's baseline, shared by every piece of the line
    float width = 0;
};

struct TextLine {
    float top = 0, baseline = 0, height = 0, width = 0;
    std::vector<TextPiece> pieces;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    Vector2 size;  // bounds of all lines (widest line, summed line heights)
};

struct TextLayoutSettings {
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at the rectangle's width
    float lineSpacing = 1.0f;  // multiplies line heights
};

class TextLayout {
public:
    // Lays runs out in rect (local units). Lines past the bottom are kept (text overflows).
    static TextLayoutResult Layout(const std::vector<TextRun>& runs, const Rect& rect,
                                   const TextLayoutSettings& settings, const ITextMeasurer& measurer);
};

}  // namespace engine
