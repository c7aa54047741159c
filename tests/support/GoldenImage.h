#pragma once
// Compares a rendered surface with a committed golden PNG, channel by channel with a
// tolerance. On a mismatch (or a missing golden) the actual image is written under the
// build's test output directory so it can be looked at, or copied over the golden.
// DUSKMERE_UPDATE_GOLDEN=1 rewrites the golden instead. The suite defines
// DUSKMERE_TEST_DATA and DUSKMERE_TEST_OUTPUT.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

#include <string>

namespace duskmere::test {

struct ImageDiff {
    bool ok = false;
    std::string message;
    int differingPixels = 0;
    int maxChannelDelta = 0;
};

// name: the file name under tests/data/golden ("small_scene.png").
ImageDiff CompareWithGolden(SDL_Surface* actual, const std::string& name, int tolerance = 2,
                            int allowedPixels = 0);
// Same pixels, exactly.
bool SameImage(SDL_Surface* a, SDL_Surface* b);

namespace detail {

inline SDL_Surface* Rgba(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0); }

inline void Save(SDL_Surface* s, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    IMG_SavePNG(rgb, path.c_str());
    SDL_FreeSurface(rgb);
}

}  // namespace detail

inline bool SameImage(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    SDL_Surface* ra = detail::Rgba(a);
    SDL_Surface* rb = detail::Rgba(b);
    bool same = true;
    for (int y = 0; y < ra->h && same; ++y)
        same = std::memcmp(static_cast<Uint8*>(ra->pixels) + y * ra->pitch,
                           static_cast<Uint8*>(rb->pixels) + y * rb->pitch, static_cast<std::size_t>(ra->w) * 4) == 0;
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    return same;
}

inline ImageDiff CompareWithGolden(SDL_Surface* actual, const std::string& name, int tolerance, int allowedPixels) {
    ImageDiff d;
    std::string golden = std::string(DUSKMERE_TEST_DATA) + "/golden/" + name;
    std::string out = std::string(DUSKMERE_TEST_OUTPUT) + "/" + name;
    const char* update = std::getenv("DUSKMERE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        detail::Save(actual, golden);
        d.ok = true;
        d.message = "golden rewritten: " + golden;
        return d;
    }
    SDL_Surface* expected = IMG_Load(golden.c_str());
    if (!expected) {
        detail::Save(actual, out);
        d.message = fmt::format("no golden {}; the actual image is at {}", golden, out);
        return d;
    }
    SDL_Surface* e = detail::Rgba(expected);
    SDL_Surface* a = detail::Rgba(actual);
    SDL_FreeSurface(expected);
    if (e->w != a->w || e->h != a->h) {
        d.message = fmt::format("size {}x{} differs from the golden's {}x{}", a->w, a->h, e->w, e->h);
    } else {
        for (int y = 0; y < a->h; ++y) {
            const Uint8* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch;
            const Uint8* pe = static_cast<Uint8*>(e->pixels) + y * e->pitch;
            for (int x = 0; x < a->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(pa[x * 4 + c]) - int(pe[x * 4 + c])));
                d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
                if (worst > tolerance) ++d.differingPixels;
            }
        }
        d.ok = d.differingPixels <= allowedPixels;
        d.message = fmt::format("{} pixels differ by more than {} (largest difference {})", d.differingPixels,
                                tolerance, d.maxChannelDelta);
    }
    if (!d.ok) {
        detail::Save(actual, out);
        d.message += "; the actual image is at " + out;
    }
    SDL_FreeSurface(e);
    SDL_FreeSurface(a);
    return d;
}

}  // namespace duskmere::test
