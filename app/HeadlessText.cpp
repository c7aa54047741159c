#include "app/HeadlessText.h"

#include "app/BackendModules.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace duskmere::app {
namespace {

// Loads the font module at the first measurement: a match played headless may never measure
// text, and loading the module costs more than the match's first frame.
class FontOnFirstUse final : public engine::ITextMeasurer {
public:
    float Width(std::string_view utf8, float fontSize) const override { return Font().Width(utf8, fontSize); }
    float LineHeight(float fontSize) const override { return Font().LineHeight(fontSize); }
    float Ascent(float fontSize) const override { return Font().Ascent(fontSize); }

private:
    const engine::ITextMeasurer& Font() const {
        if (!m_tried) {
            m_tried = true;
            std::string error;
            if (const engine::sdl::ITextBackend* text = TextBackend(error))
                m_font = text->MakeMeasurer();  // null without the font (its absence is logged)
            else
                engine::Log::Error("HeadlessText - Measure(). {}; text is measured without the font", error);
        }
        if (m_font) return *m_font;
        return m_fallback;
    }

    mutable bool m_tried = false;
    mutable std::unique_ptr<engine::ITextMeasurer> m_font;
    engine::MonospaceTextMeasurer m_fallback;  // the engine's own, so a missing font measures as before
};

}  // namespace

HeadlessText::HeadlessText(engine::Engine& engine) : m_engine(engine) {
    std::string error;
    if (!TextBackendPresent(error)) {
        engine::Log::Error("HeadlessText - Init(). {}; text is measured without the font", error);
        return;
    }
    m_measurer = std::make_unique<FontOnFirstUse>();
    engine::TextMeasurement::Of(m_engine).SetMeasurer(m_measurer.get());
}

HeadlessText::~HeadlessText() {
    engine::TextMeasurement& t = engine::TextMeasurement::Of(m_engine);
    if (m_measurer && &t.Measurer() == m_measurer.get()) t.SetMeasurer(nullptr);
}

}  // namespace duskmere::app
