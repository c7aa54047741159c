#pragma once
// Textures of sprite paths, rasterised once at load and kept by path. SVGs are rasterised
// at their logical size times the raster scale (the window's DPI scale), so they stay
// sharp on high-DPI screens. A missing or broken image logs once and draws as a magenta
// placeholder; nothing here fails the game.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "backends/sdl/ArtCatalogue.h"
#include "backends/sdl/TexelCover.h"
#include "engine/math/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct Texture {
    SDL_Texture* texture = nullptr;  // owned by the cache
    int pixelWidth = 0;              // rasterised size
    int pixelHeight = 0;
    Vector2 logicalSize;             // pixels at a DPI scale of 1 (what sprite sizes mean)
    bool placeholder = false;
    TexelCover cover;                // where its visible texels are
};

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, ArtCatalogue catalogue, float rasterScale = 1.0f);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads on first use. Never null.
    const Texture& Get(const std::string& spritePath);
    // A soft round dot for particles without a sprite.
    const Texture& SoftDot();
    bool Has(const std::string& spritePath) const { return m_textures.count(spritePath) != 0; }
    std::size_t Size() const { return m_textures.size(); }

    // Drops every texture (the next Get reloads at the new scale).
    void SetRasterScale(float scale);
    float RasterScale() const { return m_scale; }
    // Changes whenever textures were dropped (their pixels may come back different).
    std::uint64_t Generation() const { return m_generation; }
    const ArtCatalogue& Catalogue() const { return m_catalogue; }
    ArtCatalogue& Catalogue() { return m_catalogue; }

private:
    Texture Load(const std::string& spritePath);
    Texture Placeholder(Vector2 logicalSize);
    void Clear();

    SDL_Renderer* m_renderer;
    ArtCatalogue m_catalogue;
    float m_scale;
    std::uint64_t m_generation = 0;
    std::map<std::string, Texture> m_textures;
    Texture m_softDot;
};

}  // namespace engine::sdl
