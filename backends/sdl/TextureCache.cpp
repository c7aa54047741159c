#include "backends/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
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

// One thread that rasterises art for a window, so no frame waits on it.
class TextureCache::RasterWorker {
public:
    struct Job {
        std::string path;
        Source source;
        std::uint64_t generation;
    };
    struct Done {
        std::string path;
        Source source;
        std::uint64_t generation;
        SDL_Surface* surface;
    };

    explicit RasterWorker(RasterCache disk) : m_disk(std::move(disk)), m_thread([this] { Loop(); }) {}
    ~RasterWorker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
        for (Done& d : m_done)
            if (d.surface) SDL_FreeSurface(d.surface);
    }
    void Push(Job job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
            ++m_open;
        }
        m_wake.notify_one();
    }
    void TakeDone(std::vector<Done>& out) {
        std::lock_guard lock(m_mutex);
        for (Done& d : m_done) out.push_back(std::move(d));
        m_open -= m_done.size();
        m_done.clear();
    }
    bool Idle() {
        std::lock_guard lock(m_mutex);
        return m_open == 0;
    }
    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    void Loop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            SDL_Surface* surface = Rasterise(job.source, m_disk);
            lock.lock();
            m_done.push_back({std::move(job.path), std::move(job.source), job.generation, surface});
            m_busy = false;
            m_idle.notify_all();
        }
    }

    RasterCache m_disk;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Job> m_jobs;
    std::vector<Done> m_done;
    std::size_t m_open = 0;  // pushed and not yet taken
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;  // last: starts once the rest is ready
};

TextureCache::TextureCache(SDL_Renderer* renderer, ArtCatalogue catalogue, float rasterScale)
    : m_renderer(renderer), m_catalogue(std::move(catalogue)), m_scale(rasterScale > 0 ? rasterScale : 1.0f) {}

TextureCache::~TextureCache() {
    m_worker.reset();
    Clear();
}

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
    if (it != m_textures.end()) return it->second;
    Source source = Read(spritePath);
    const bool keepable = source.bytes && source.svg && (source.width > 0 || source.height > 0);
    if (keepable && m_disk.Enabled()) source.cached = m_disk.Load(source.key);
    if (m_background && keepable && !source.cached) {
        // Drawn once the worker has rasterised it; nothing shows until then.
        Texture pending;
        pending.pending = true;
        pending.logicalSize = source.logical;
        pending.cover.empty = true;
        Worker().Push({spritePath, std::move(source), m_generation});
        return m_textures.emplace(spritePath, std::move(pending)).first->second;
    }
    SDL_Surface* surface = source.cached ? source.cached : Rasterise(source, m_disk);
    source.cached = nullptr;
    return m_textures.emplace(spritePath, Finish(spritePath, source, surface)).first->second;
}

TextureCache::Source TextureCache::Read(const std::string& spritePath) const {
    Source s;
    s.entry = m_catalogue.Resolve(spritePath);
    s.logical = {static_cast<float>(s.entry.width), static_cast<float>(s.entry.height)};
    s.svg = IsSvg(s.entry.file);
    s.scale = m_scale;
    s.bytes = FileSystem::ReadFile(s.entry.file);
    if (s.svg) {
        s.width = s.entry.width > 0 ? static_cast<int>(std::lround(s.entry.width * m_scale)) : 0;
        s.height = s.entry.height > 0 ? static_cast<int>(std::lround(s.entry.height * m_scale)) : 0;
        if (s.bytes) s.key = RasterKey::Of(*s.bytes, s.width, s.height, m_scale);
    }
    return s;
}

SDL_Surface* TextureCache::Rasterise(Source& source, const RasterCache& disk) {
    if (!source.bytes) {
        source.error = "Missing image";
        return nullptr;
    }
    // Art of a known size is kept in the raster cache (its size is part of the key).
    const bool keep = source.svg && disk.Enabled() && (source.width > 0 || source.height > 0);
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes->data(), static_cast<int>(source.bytes->size()));
    SDL_Surface* surface = nullptr;
    int w = source.width, h = source.height;
    if (source.svg && !IMG_isSVG(rw)) {
        // Not SVG text at all; SDL_image's SVG loader leaks a little on such input.
        SDL_SetError("not an SVG document");
    } else if (source.svg) {
        if (w == 0 && h == 0) {
            // The file's own size, scaled: read it once at 1:1 to learn it.
            SDL_Surface* probe = IMG_LoadSVG_RW(rw);
            if (probe) {
                source.logical = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
                w = std::max(1, static_cast<int>(std::lround(probe->w * source.scale)));
                SDL_FreeSurface(probe);
            }
            SDL_RWseek(rw, 0, RW_SEEK_SET);
        }
        surface = (w > 0 || h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (surface && keep && !disk.Store(source.key, surface)) source.notKept = true;
    } else {
        surface = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        if (surface) SDL_FreeSurface(surface);
        source.error = "Broken image: " + SdlError();
        return nullptr;
    }
    return surface;
}

Texture TextureCache::Finish(const std::string& spritePath, const Source& source, SDL_Surface* surface) {
    Vector2 logical = source.logical;
    auto fallback = [&](const std::string& why) {
        Log::Warning("TextureCache - Load(). {} for sprite \"{}\" ({}); drawing a placeholder", why, spritePath,
                     source.entry.file);
        return Placeholder(logical.x > 0 && logical.y > 0 ? logical : Vector2{kPlaceholderPixels, kPlaceholderPixels});
    };
    if (source.notKept && !m_diskFailLogged) {
        Log::Warning("TextureCache - Load(). Can't keep rasterised art in {}", m_disk.Directory());
        m_diskFailLogged = true;
    }
    if (!surface) return fallback(source.error);
    if (logical.x <= 0 || logical.y <= 0) {
        // Keep the aspect of what was rasterised when only one side was given.
        float s = source.svg ? source.scale : 1.0f;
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

TextureCache::RasterWorker& TextureCache::Worker() {
    if (!m_worker) m_worker = std::make_unique<RasterWorker>(m_disk);
    return *m_worker;
}

void TextureCache::SetBackgroundLoading(bool background) { m_background = background; }

bool TextureCache::Poll() {
    if (!m_worker) return false;
    std::vector<RasterWorker::Done> done;
    m_worker->TakeDone(done);
    bool any = false;
    for (RasterWorker::Done& d : done) {
        auto it = m_textures.find(d.path);
        // Art asked for before the textures were dropped comes back at the old scale.
        if (d.generation != m_generation || it == m_textures.end() || !it->second.pending) {
            if (d.surface) SDL_FreeSurface(d.surface);
            continue;
        }
        it->second = Finish(d.path, d.source, d.surface);
        any = true;
    }
    return any;
}

bool TextureCache::Loading() const { return m_worker && !m_worker->Idle(); }

void TextureCache::FinishLoading() {
    if (!m_worker) return;
    m_worker->WaitIdle();
    Poll();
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
