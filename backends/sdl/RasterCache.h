#pragma once
// SVG art rasterised once and kept as raw pixels in the data folder, so later starts skip
// rasterising. An entry is named by a hash of the SVG's bytes, the requested pixel size and
// the raster scale; it carries that key and a checksum of its pixels, so an entry that does
// not check out (torn by a crash, truncated, edited, another size) is ignored and written
// again. Safe to use from several threads and processes: entries are written to a
// temporary file and renamed into place.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::sdl {

struct RasterKey {
    std::uint64_t content = 0;  // hash of the SVG's bytes
    int width = 0, height = 0;  // as asked of the rasteriser (0: the file's own)
    float scale = 1.0f;

    static RasterKey Of(std::string_view svgBytes, int width, int height, float scale);
};

class RasterCache {
public:
    RasterCache() = default;  // no folder: nothing is kept
    explicit RasterCache(std::string directory) : m_dir(std::move(directory)) {}

    bool Enabled() const { return !m_dir.empty(); }
    const std::string& Directory() const { return m_dir; }
    std::string PathOf(const RasterKey& key) const;

    // A new ARGB8888 surface (the caller frees it), or null when there is no good entry.
    SDL_Surface* Load(const RasterKey& key) const;
    // Keeps the pixels of the surface (any format); false when they could not be written.
    bool Store(const RasterKey& key, SDL_Surface* surface) const;

private:
    std::string m_dir;
};

}  // namespace engine::sdl
