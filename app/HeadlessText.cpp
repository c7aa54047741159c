#include "app/HeadlessText.h"

#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/TextRenderer.h"
#include "engine/ui/TextLayout.h"

namespace duskmere::app {

HeadlessText::HeadlessText(engine::Engine& engine)
    : m_engine(engine),
      m_sdl(std::make_unique<engine::sdl::SdlSystem>()),
      m_text(std::make_unique<engine::sdl::TextRenderer>(nullptr)) {
    // Without the font the fallback measurer stays (the font's absence is logged).
    if (m_text->HasFont()) engine::TextMeasurement::Of(m_engine).SetMeasurer(m_text.get());
}

HeadlessText::~HeadlessText() {
    engine::TextMeasurement& t = engine::TextMeasurement::Of(m_engine);
    if (&t.Measurer() == m_text.get()) t.SetMeasurer(nullptr);
}

}  // namespace duskmere::app
