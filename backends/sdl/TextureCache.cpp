#include "backends/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/SdlSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine::sdl {
namespace {

constexpr float kPlaceholderPixels = 64.0f;

bool IsSvg(const std::string& file) { return file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }

// The texture, and where its visible texels are when cover is given.
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s, TexelCover* cover = nullptr) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return nullptr;
    if (cover) *cover = TexelCover::Of(rgba);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, rgba);
    SDL_FreeSurface(rgba);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, ArtCatalogue catalogue, float rasterScale)
    : m_renderer(renderer), m_catalogue(std::move(catalogue)), m_scale(rasterScale > 0 ? rasterScale : 1.0f) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [path, t] : m_textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    m_textures.clear();
    ++m_generation;
    if (m_softDot.texture) SDL_DestroyTexture(m_softDot.texture);
    m_softDot = {};
}

void TextureCache::SetRasterScale(float scale) {
    if (scale <= 0 || scale == m_scale) return;
    Clear();
    m_scale = scale;
}

const Texture& TextureCache::Get(const std::string& spritePath) {
    auto it = m_textures.find(spritePath);
    if (it == m_textures.end()) it = m_textures.emplace(spritePath, Load(spritePath)).first;
    return it->second;
}

Texture TextureCache::Load(const std::string& spritePath) {
    ArtEntry entry = m_catalogue.Resolve(spritePath);
    Vector2 logical{static_cast<float>(entry.width), static_cast<float>(entry.height)};
    auto fallback = [&](const std::string& why) {
        Log::Warning("TextureCache - Load(). {} for sprite \"{}\" ({}); drawing a placeholder", why, spritePath,
                     entry.file);
        return Placeholder(logical.x > 0 && logical.y > 0 ? logical : Vector2{kPlaceholderPixels, kPlaceholderPixels});
    };
    auto bytes = FileSystem::ReadFile(entry.file);
    if (!bytes) return fallback("Missing image");

    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = nullptr;
    if (IsSvg(entry.file) && !IMG_isSVG(rw)) {
        // Not SVG text at all; SDL_image's SVG loader leaks a little on such input.
        SDL_SetError("not an SVG document");
    } else if (IsSvg(entry.file)) {
        int w = entry.width > 0 ? static_cast<int>(std::lround(entry.width * m_scale)) : 0;
        int h = entry.height > 0 ? static_cast<int>(std::lround(entry.height * m_scale)) : 0;
        if (w == 0 && h == 0) {
            // The file's own size, scaled: read it once at 1:1 to learn it.
            SDL_Surface* probe = IMG_LoadSVG_RW(rw);
            if (probe) {
                logical = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
                w = std::max(1, static_cast<int>(std::lround(probe->w * m_scale)));
                SDL_FreeSurface(probe);
            }
            SDL_RWseek(rw, 0, RW_SEEK_SET);
        }
        surface = (w > 0 || h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    } else {
        surface = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        if (surface) SDL_FreeSurface(surface);
        return fallback("Broken image: " + SdlError());
    }
    if (logical.x <= 0 || logical.y <= 0) {
        // Keep the aspect of what was rasterised when only one side was given.
        float s = IsSvg(entry.file) ? m_scale : 1.0f;
        logical = {surface->w / s, surface->h / s};
    }
    Texture t;
    t.pixelWidth = surface->w;
    t.pixelHeight = surface->h;
    t.logicalSize = logical;
    t.texture = MakeTexture(m_renderer, surface, &t.cover);
    SDL_FreeSurface(surface);
    if (!t.texture) return fallback("Can't make a texture: " + SdlError());
    return t;
}

Texture TextureCache::Placeholder(Vector2 logicalSize) {
    Texture t;
    t.placeholder = true;
    t.logicalSize = logicalSize;
    t.pixelWidth = t.pixelHeight = 1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        t.texture = MakeTexture(m_renderer, s);
        SDL_FreeSurface(s);
    }
    return t;
}

const Texture& TextureCache::SoftDot() {
    if (m_softDot.texture) return m_softDot;
    constexpr int kSize = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return m_softDot;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Solid core, soft rim.
            float a = std::clamp((1.0f - d) / 0.45f, 0.0f, 1.0f);
            auto alpha = static_cast<Uint8>(std::lround(a * 255));
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, alpha);
        }
    }
    m_softDot.texture = MakeTexture(m_renderer, s);
    SDL_FreeSurface(s);
    m_softDot.pixelWidth = m_softDot.pixelHeight = kSize;
    m_softDot.logicalSize = {kSize, kSize};
    return m_softDot;
}

}  // namespace engine::sdl
