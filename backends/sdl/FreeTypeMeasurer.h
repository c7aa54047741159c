#pragma once
// Text measured as the window's SDL_ttf font measures it (light hinting, HarfBuzz shaping), but
// straight on FreeType and HarfBuzz: a headless run lays its screens out to the pixel as the
// window does without loading SDL and the window, sound and display libraries it pulls in.

#include <map>
#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"

namespace engine::sdl {

// The font the window draws with and headless runs measure with.
inline constexpr const char* kWindowFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One engine's measurer, used from its thread: the open sizes and the shaping buffer are shared.
class FreeTypeMeasurer final : public ITextMeasurer {
public:
    explicit FreeTypeMeasurer(std::string fontPath = kWindowFontPath);
    ~FreeTypeMeasurer() override;
    FreeTypeMeasurer(const FreeTypeMeasurer&) = delete;
    FreeTypeMeasurer& operator=(const FreeTypeMeasurer&) = delete;

    // False when FreeType could not start or the font can't be opened (logged).
    bool Ok() const { return m_fontOk; }

    float Width(std::string_view utf8, float fontSize) const override;
    float LineHeight(float fontSize) const override;
    float Ascent(float fontSize) const override;

private:
    struct Library;
    struct Face;
    // The font at a pixel size, opened on first use; null when it can't be.
    const Face* FaceAt(float fontSize) const;
    std::unique_ptr<Face> Open(int size) const;

    std::string m_fontPath;
    std::unique_ptr<Library> m_library;
    mutable std::map<int, std::unique_ptr<Face>> m_faces;
    bool m_fontOk = false;
};

}  // namespace engine::sdl
