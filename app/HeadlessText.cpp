#include "app/HeadlessText.h"

#include "app/BackendModules.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace duskmere::app {

HeadlessText::HeadlessText(engine::Engine& engine) : m_engine(engine) {
    std::string error;
    const engine::sdl::ITextBackend* text = TextBackend(error);
    if (!text) {
        engine::Log::Error("HeadlessText - Init(). {}; text is measured without the font", error);
        return;
    }
    // Without the font the fallback measurer stays (the font's absence is logged).
    m_measurer = text->MakeMeasurer();
    if (m_measurer) engine::TextMeasurement::Of(m_engine).SetMeasurer(m_measurer.get());
}

HeadlessText::~HeadlessText() {
    engine::TextMeasurement& t = engine::TextMeasurement::Of(m_engine);
    if (m_measurer && &t.Measurer() == m_measurer.get()) t.SetMeasurer(nullptr);
}

}  // namespace duskmere::app
