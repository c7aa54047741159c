#pragma once
// A text label: a string drawn in its rectangle at a font size, colour and alignment, with
// word wrapping and, when rich text is on, <size=N> tags. The layout is computed here with
// the engine's text measurer so the renderer, preferred sizes and tests agree.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return m_settings.alignment; }
    void SetAlignment(TextAnchor a);
    bool Wrap() const { return m_settings.wrap; }
    void SetWrap(bool on);
    float LineSpacing() const { return m_settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichTextEnabled() const { return m_richText; }
    void SetRichText(bool on);

    // Runs after tag parsing (one run of the whole text without rich text).
    std::vector<TextRun> Runs() const;
    // The layout in local rectangle space for the current rectangle and measurer.
    TextLayoutResult Layout() const;
    // Size the text needs without wrapping.
    Vector2 PreferredSize() const;

private:
    std::string m_text;
    float m_fontSize = 14.0f;
    bool m_richText = true;
    TextLayoutSettings m_settings;
};

}  // namespace engine
