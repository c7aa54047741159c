#pragma once
// Textures of sprite paths, rasterised once at load and kept by path. SVGs are rasterised
// at their logical size times the raster scale (the window's DPI scale), so they stay
// sharp on high-DPI screens. A missing or broken image logs once and draws as a magenta
// placeholder; nothing here fails the game.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/ArtCatalogue.h"
#include "backends/sdl/RasterCache.h"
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
    bool pending = false;            // still being rasterised in the background: not drawn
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

    // Rasterises art missing from the raster cache on a worker thread: Get returns a
    // pending texture (nothing to draw) until Poll has picked the art up. Off by default, so
    // screenshots and tests see every texture on first use.
    void SetBackgroundLoading(bool background);
    // Makes textures of the art the worker has finished; true when there was any.
    bool Poll();
    // Whether art is still being rasterised; FinishLoading waits for it and polls.
    bool Loading() const;
    void FinishLoading();

    // Keeps rasterised SVG art in the cache's folder and reads it back from there.
    void SetRasterCache(RasterCache cache) { m_disk = std::move(cache); }
    const RasterCache& Disk() const { return m_disk; }

    // Drops every texture (the next Get reloads at the new scale).
    void SetRasterScale(float scale);
    float RasterScale() const { return m_scale; }
    // Changes whenever textures were dropped (their pixels may come back different).
    std::uint64_t Generation() const { return m_generation; }
    const ArtCatalogue& Catalogue() const { return m_catalogue; }
    ArtCatalogue& Catalogue() { return m_catalogue; }

private:
    // What loading a sprite's image needs, read on the main thread.
    struct Source {
        ArtEntry entry;
        std::optional<std::string> bytes;
        bool svg = false;
        int width = 0, height = 0;  // asked of the rasteriser
        float scale = 1.0f;
        Vector2 logical;
        RasterKey key;
        SDL_Surface* cached = nullptr;  // found in the raster cache
        std::string error;              // why there is no surface
        bool notKept = false;           // the raster cache could not be written
    };
    class RasterWorker;

    Source Read(const std::string& spritePath) const;
    // Thread-safe: the image's surface, or null with the reason in source.error.
    static SDL_Surface* Rasterise(Source& source, const RasterCache& disk);
    Texture Finish(const std::string& spritePath, const Source& source, SDL_Surface* surface);
    Texture Placeholder(Vector2 logicalSize);
    void Clear();
    RasterWorker& Worker();

    SDL_Renderer* m_renderer;
    ArtCatalogue m_catalogue;
    float m_scale;
    std::uint64_t m_generation = 0;
    RasterCache m_disk;
    bool m_diskFailLogged = false;
    std::map<std::string, Texture> m_textures;
    Texture m_softDot;
    bool m_background = false;
    std::unique_ptr<RasterWorker> m_worker;
};

}  // namespace engine::sdl
