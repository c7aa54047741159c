#include "backends/sdl/RasterCache.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>

#include "engine/platform/FileSystem.h"

namespace engine::sdl {
namespace {

constexpr char kMagic[8] = {'D', 'M', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr std::uint32_t kVersion = 1;
// Larger than any art at any scale this game asks for; a bigger file is not one of ours.
constexpr std::size_t kMaxEntryBytes = std::size_t{256} << 20;
constexpr int kMaxSide = 8192;

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t scaleBits;
    std::uint64_t content;
    std::int32_t askedWidth, askedHeight;
    std::int32_t width, height;
    std::uint32_t pixelsCrc;
    std::uint32_t headerCrc;  // of everything above
};
static_assert(sizeof(Header) == 48);

std::uint32_t ScaleBits(float scale) {
    std::uint32_t bits;
    std::memcpy(&bits, &scale, sizeof bits);
    return bits;
}

std::uint32_t Crc(const void* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        auto chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

RasterKey RasterKey::Of(std::string_view svgBytes, int width, int height, float scale) {
    // FNV-1a: the files are small, and a changed file must give a different entry.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : svgBytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return {h, width, height, scale};
}

std::string RasterCache::PathOf(const RasterKey& key) const {
    return fmt::format("{}/{:016x}-{}x{}-{:08x}.raster", m_dir, key.content, key.width, key.height, ScaleBits(key.scale));
}

SDL_Surface* RasterCache::Load(const RasterKey& key) const {
    if (!Enabled()) return nullptr;
    FileRead file = FileSystem::ReadRegularFile(PathOf(key), kMaxEntryBytes);
    if (!file.Ok() || file.text.size() < sizeof(Header)) return nullptr;
    Header h;
    std::memcpy(&h, file.text.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
        h.headerCrc != Crc(&h, offsetof(Header, headerCrc)))
        return nullptr;
    if (h.content != key.content || h.askedWidth != key.width || h.askedHeight != key.height ||
        h.scaleBits != ScaleBits(key.scale))
        return nullptr;
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide) return nullptr;
    const std::size_t row = static_cast<std::size_t>(h.width) * 4;
    const std::size_t bytes = row * static_cast<std::size_t>(h.height);
    if (file.text.size() != sizeof(Header) + bytes) return nullptr;
    const char* pixels = file.text.data() + sizeof(Header);
    if (Crc(pixels, bytes) != h.pixelsCrc) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h.height; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, pixels + row * y, row);
    return s;
}

bool RasterCache::Store(const RasterKey& key, SDL_Surface* surface) const {
    if (!Enabled() || !surface || surface->w <= 0 || surface->h <= 0) return false;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    const std::size_t row = static_cast<std::size_t>(argb->w) * 4;
    std::string data(sizeof(Header) + row * static_cast<std::size_t>(argb->h), '\0');
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(data.data() + sizeof(Header) + row * y,
                    static_cast<const char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch, row);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.scaleBits = ScaleBits(key.scale);
    h.content = key.content;
    h.askedWidth = key.width;
    h.askedHeight = key.height;
    h.width = argb->w;
    h.height = argb->h;
    h.pixelsCrc = Crc(data.data() + sizeof(Header), data.size() - sizeof(Header));
    h.headerCrc = Crc(&h, offsetof(Header, headerCrc));
    std::memcpy(data.data(), &h, sizeof h);
    if (argb != surface) SDL_FreeSurface(argb);

    // A cache needs no fsync: a torn entry fails its checksum and is made again.
    if (!FileSystem::CreateDirectories(m_dir)) return false;
    const std::string path = PathOf(key);
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data.data(), data.size());
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace engine::sdl
