#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string text) { m_text = std::move(text); }

void Text::SetFontSize(float size) { m_fontSize = std::max(size, 0.0f); }

void Text::SetAlignment(TextAnchor a) { m_settings.alignment = a; }

void Text::SetWrap(bool on) { m_settings.wrap = on; }

void Text::SetLineSpacing(float spacing) { m_settings.lineSpacing = spacing; }

void Text::SetRichText(bool on) { m_richText = on; }

std::vector<TextRun> Text::Runs() const {
    if (m_richText) return RichText::Parse(m_text, m_fontSize);
    if (m_text.empty()) return {};
    return {TextRun{m_text, m_fontSize}};
}

TextLayoutResult Text::Layout() const {
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    return TextLayout::Layout(Runs(), r, m_settings, TextMeasurement::Of(GetEngine()).Measurer());
}

Vector2 Text::PreferredSize() const {
    TextLayoutSettings s = m_settings;
    s.wrap = false;
    return TextLayout::Layout(Runs(), {}, s, TextMeasurement::Of(GetEngine()).Measurer()).size;
}

}  // namespace engine
