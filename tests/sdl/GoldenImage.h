#pragma once
// Compares a rendered surface with a committed golden PNG, channel by channel with a
// tolerance. On a mismatch (or a missing golden) the actual image is written under the
// build's test output directory so it can be looked at, or copied over the golden.
// DUSKMERE_UPDATE_GOLDEN=1 rewrites the golden instead.

#include <SDL.h>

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

}  // namespace duskmere::test
