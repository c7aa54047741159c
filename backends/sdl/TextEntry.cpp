#include "backends/sdl/DesktopBackend.h"
#include "backends/sdl/FreeTypeMeasurer.h"

namespace engine::sdl {
namespace {

// The window's font, opened for measuring only: no SDL at all.
class FontText final : public ITextBackend {
public:
    std::unique_ptr<ITextMeasurer> MakeMeasurer() const override {
        auto measurer = std::make_unique<FreeTypeMeasurer>();
        if (!measurer->Ok()) return nullptr;
        return measurer;
    }
};

}  // namespace
}  // namespace engine::sdl

extern "C" const engine::sdl::ITextBackend* duskmere_text_backend(int version) {
    static const engine::sdl::FontText kText;
    return version == engine::sdl::kBackendInterfaceVersion ? &kText : nullptr;
}
