#include <SDL_ttf.h>

#include "backends/sdl/DesktopBackend.h"
#include "backends/sdl/SdlBasics.h"
#include "backends/sdl/TextRenderer.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

// The window's font, opened for measuring only: no window, no renderer, no other SDL part.
class FontMeasurer final : public ITextMeasurer {
public:
    FontMeasurer() : m_started(TTF_Init() == 0) {
        if (!m_started) Log::Error("FontMeasurer - Init(). SDL_ttf could not start: {}", SdlError());
        m_text = std::make_unique<TextRenderer>(nullptr);
    }
    ~FontMeasurer() override {
        m_text.reset();
        if (m_started) TTF_Quit();
    }
    FontMeasurer(const FontMeasurer&) = delete;
    FontMeasurer& operator=(const FontMeasurer&) = delete;

    bool Ok() const { return m_started && m_text->HasFont(); }
    float Width(std::string_view utf8, float fontSize) const override { return m_text->Width(utf8, fontSize); }
    float LineHeight(float fontSize) const override { return m_text->LineHeight(fontSize); }
    float Ascent(float fontSize) const override { return m_text->Ascent(fontSize); }

private:
    bool m_started;
    std::unique_ptr<TextRenderer> m_text;
};

class SdlText final : public ITextBackend {
public:
    std::unique_ptr<ITextMeasurer> MakeMeasurer() const override {
        auto measurer = std::make_unique<FontMeasurer>();
        if (!measurer->Ok()) return nullptr;
        return measurer;
    }
};

}  // namespace
}  // namespace engine::sdl

extern "C" const engine::sdl::ITextBackend* duskmere_text_backend(int version) {
    static const engine::sdl::SdlText kText;
    return version == engine::sdl::kBackendInterfaceVersion ? &kText : nullptr;
}
