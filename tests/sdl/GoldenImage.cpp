#include "tests/sdl/GoldenImage.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

namespace duskmere::test {
namespace {

SDL_Surface* Rgba(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0); }

void Save(SDL_Surface* s, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    IMG_SavePNG(rgb, path.c_str());
    SDL_FreeSurface(rgb);
}

}  // namespace

bool SameImage(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    SDL_Surface* ra = Rgba(a);
    SDL_Surface* rb = Rgba(b);
    bool same = true;
    for (int y = 0; y < ra->h && same; ++y)
        same = std::memcmp(static_cast<Uint8*>(ra->pixels) + y * ra->pitch,
                           static_cast<Uint8*>(rb->pixels) + y * rb->pitch, static_cast<std::size_t>(ra->w) * 4) == 0;
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    return same;
}

ImageDiff CompareWithGolden(SDL_Surface* actual, const std::string& name, int tolerance, int allowedPixels) {
    ImageDiff d;
    std::string golden = std::string(DUSKMERE_TEST_DATA) + "/golden/" + name;
    std::string out = std::string(DUSKMERE_TEST_OUTPUT) + "/" + name;
    const char* update = std::getenv("DUSKMERE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        Save(actual, golden);
        d.ok = true;
        d.message = "golden rewritten: " + golden;
        return d;
    }
    SDL_Surface* expected = IMG_Load(golden.c_str());
    if (!expected) {
        Save(actual, out);
        d.message = fmt::format("no golden {}; the actual image is at {}", golden, out);
        return d;
    }
    SDL_Surface* e = Rgba(expected);
    SDL_Surface* a = Rgba(actual);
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
        Save(actual, out);
        d.message += "; the actual image is at " + out;
    }
    SDL_FreeSurface(e);
    SDL_FreeSurface(a);
    return d;
}

}  // namespace duskmere::test
