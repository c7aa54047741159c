#include "backends/sdl/OffscreenTarget.h"

#include <SDL_image.h>

#include "backends/sdl/SdlSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine::sdl {
namespace {

// An SDL stream that appends to a string: the PNG is encoded in memory, then written with
// every error checked (SDL's file stream does not report a failed close).
SDL_RWops* StringStream(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        // Only "where am I" is asked of a stream written straight through.
        if (whence != RW_SEEK_CUR) return -1;
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

bool SaveSurface(SDL_Surface* s, const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) FileSystem::CreateDirectories(path.substr(0, slash));
    std::string png;
    SDL_RWops* stream = StringStream(png);
    if (!stream || IMG_SavePNG_RW(s, stream, 1) != 0 || png.empty()) {
        Log::Warning("OffscreenTarget - SavePng(). Can't encode {}: {}", path, SdlError());
        return false;
    }
    std::string why;
    if (FileSystem::WriteFileChecked(path, png, &why)) return true;
    Log::Warning("OffscreenTarget - SavePng(). Can't write {}: {}", path, why);
    return false;
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        Log::Error("OffscreenTarget - Create(). No {}x{} surface: {}", width, height, SdlError());
        return;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) Log::Error("OffscreenTarget - Create(). No software renderer: {}", SdlError());
}

OffscreenTarget::~OffscreenTarget() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

bool OffscreenTarget::SavePng(const std::string& path) const {
    if (!m_surface) return false;
    // The PNG is opaque: the frame is what the player sees, alpha plays no part.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    bool ok = SaveSurface(rgb, path);
    SDL_FreeSurface(rgb);
    return ok;
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0 &&
              SaveSurface(s, path);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::sdl
