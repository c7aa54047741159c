#pragma once
// Where the visible texels of an image lie, so mostly transparent art costs less to draw:
// the rectangle that holds them all, and for round art with a hole (a ring band) the
// annulus around the image's centre that holds them all, as a mesh of small triangles.
// Both only ever leave out fully transparent texels.

#include <SDL.h>

#include <vector>

namespace engine::sdl {

struct TexelCover {
    // Texture coordinates (0..1, rows top down) of the rectangle holding every texel with
    // any alpha; all zero for an image with none.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool empty = false;
    // Round art: every visible texel lies between these radii, in texels, of the centre (the
    // annulus drawn, when there is a mesh).
    float inner = 0, outer = 0;
    // The annulus as triangles in texture coordinates; empty when the rectangle is cheaper.
    std::vector<SDL_FPoint> mesh;
    std::vector<int> indices;

    // Looks at every texel of an ARGB8888 surface.
    static TexelCover Of(const SDL_Surface* argb);
    // Fraction of the image's area that is drawn.
    float DrawnShare(int width, int height) const;
};

}  // namespace engine::sdl
