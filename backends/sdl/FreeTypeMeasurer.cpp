#include "backends/sdl/FreeTypeMeasurer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

// SDL_ttf's rounding of 26.6 values, kept as it is: its numbers are the ones to match.
constexpr int Floor26(long v) { return static_cast<int>((v & -64) / 64); }
constexpr int Ceil26(long v) { return Floor26(v + 63); }

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// The charmap SDL_ttf picks: full Unicode first, then the BMP, symbol or Apple ones.
void PickCharmap(FT_Face face) {
    FT_CharMap found = nullptr;
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap c = face->charmaps[i];
        if (c->platform_id == 3 && c->encoding_id == 10) found = c;
    }
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap c = face->charmaps[i];
        if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
            (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
            found = c;
    }
    if (found) FT_Set_Charmap(face, found);
}

}  // namespace

struct FreeTypeMeasurer::Library {
    FT_Library ft = nullptr;
    hb_buffer_t* buffer = nullptr;  // reused: shaping allocates nothing once it has grown
    ~Library() {
        if (buffer) hb_buffer_destroy(buffer);
        if (ft) FT_Done_FreeType(ft);
    }
};

struct FreeTypeMeasurer::Face {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    int ascent = 0;
    int lineSkip = 0;
    ~Face() {
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
    }
};

FreeTypeMeasurer::FreeTypeMeasurer(std::string fontPath)
    : m_fontPath(std::move(fontPath)), m_library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&m_library->ft) != 0) {
        m_library->ft = nullptr;
        Log::Error("FreeTypeMeasurer - Init(). FreeType could not start");
        return;
    }
    m_library->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(m_library->buffer)) {
        Log::Error("FreeTypeMeasurer - Init(). HarfBuzz could not make a buffer");
        return;
    }
    std::unique_ptr<Face> probe = Open(16);
    if (!probe) {
        Log::Error("FreeTypeMeasurer - Init(). Can't open the font {}; text is measured without it. "
                   "Install the Debian package fonts-dejavu-core.",
                   m_fontPath);
        return;
    }
    m_faces[16] = std::move(probe);
    m_fontOk = true;
}

FreeTypeMeasurer::~FreeTypeMeasurer() { m_faces.clear(); }

std::unique_ptr<FreeTypeMeasurer::Face> FreeTypeMeasurer::Open(int size) const {
    auto f = std::make_unique<Face>();
    if (FT_New_Face(m_library->ft, m_fontPath.c_str(), 0, &f->face) != 0) {
        f->face = nullptr;
        return nullptr;
    }
    FT_Face face = f->face;
    PickCharmap(face);
    // Same order as SDL_ttf: the shaping font first, then the size, then light hinting, so
    // HarfBuzz's advances are the hinted ones the window gets.
    f->font = hb_ft_font_create(face, nullptr);
    if (!f->font) return nullptr;
    hb_ft_font_set_load_flags(f->font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 0, 0) != 0) return nullptr;
        const FT_Fixed scale = face->size->metrics.y_scale;
        f->ascent = Ceil26(FT_MulFix(face->ascender, scale));
        f->lineSkip = Ceil26(FT_MulFix(face->height, scale));
    } else {
        if (face->num_fixed_sizes <= 0) return nullptr;
        if (FT_Select_Size(face, std::clamp(size, 0, face->num_fixed_sizes - 1)) != 0) return nullptr;
        f->ascent = Ceil26(face->size->metrics.ascender);
        f->lineSkip = Ceil26(face->size->metrics.height);
    }
    hb_ft_font_changed(f->font);
    hb_ft_font_set_load_flags(f->font, kLoadFlags);
    return f;
}

const FreeTypeMeasurer::Face* FreeTypeMeasurer::FaceAt(float fontSize) const {
    if (!m_fontOk) return nullptr;
    const int size = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 1000);
    auto it = m_faces.find(size);
    if (it == m_faces.end()) it = m_faces.emplace(size, Open(size)).first;
    return it->second.get();
}

float FreeTypeMeasurer::Width(std::string_view utf8, float fontSize) const {
    const Face* f = FaceAt(fontSize);
    if (!f || utf8.empty()) return 0;
    // The window hands the font a C string: text ends at the first NUL.
    const std::size_t end = std::min(utf8.find('\0'), utf8.size());
    const int length = static_cast<int>(end);

    hb_buffer_t* buffer = m_library->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, utf8.data(), length, 0, length);
    hb_shape(f->font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

    // The extent of the glyphs' boxes from the pen's start, as SDL_ttf sizes a line.
    int x = 0, minX = 0, maxX = 0;
    for (unsigned g = 0; g < count; ++g) {
        if (FT_Load_Glyph(f->face, info[g].codepoint, kLoadFlags) != 0) return 0;
        const FT_GlyphSlot slot = f->face->glyph;
        int left = slot->bitmap_left;
        int top = slot->bitmap_top;
        int width = static_cast<int>(slot->bitmap.width);
        const int rows = static_cast<int>(slot->bitmap.rows);
        if (left == 0 && top == 0 && rows == 0 && width == 0) {
            // Not rendered: the box comes from the outline's metrics.
            const FT_Glyph_Metrics& m = slot->metrics;
            left = Floor26(m.horiBearingX);
            width = Ceil26(m.horiBearingX + m.width) - left;
        }
        const int penX = x + pos[g].x_offset;
        x += pos[g].x_advance;
        const int boxX = Floor26(penX) + left;
        minX = std::min(minX, boxX);
        maxX = std::max(maxX, boxX + width);
    }
    // A line of spaces is as wide as its advance.
    maxX = std::max(maxX, Floor26(x));
    return static_cast<float>(maxX - minX);
}

float FreeTypeMeasurer::LineHeight(float fontSize) const {
    const Face* f = FaceAt(fontSize);
    return f ? static_cast<float>(f->lineSkip) : fontSize * 1.2f;
}

float FreeTypeMeasurer::Ascent(float fontSize) const {
    const Face* f = FaceAt(fontSize);
    return f ? static_cast<float>(f->ascent) : fontSize * 0.9f;
}

}  // namespace engine::sdl
