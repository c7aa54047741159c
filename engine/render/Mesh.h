#pragma once
// A small triangle mesh for flat visuals (range discs, wave rings, spirals): vertices in
// the object's local space, optional per-vertex colours, and triangles as index triples.
// Shared by reference; the presenter projects it through the camera like a sprite.

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;  // empty, or one per vertex (multiplied by the material colour)
    std::vector<int> indices;   // three per triangle

    bool IsValid() const;

    // A filled disc in the x-y plane centred on the origin; unit diameter by default, so a
    // uniform scale of 2r covers a radius r. Vertex 0 is the centre, then the rim from +x.
    static Mesh Disc(int segments = 64, float diameter = 1.0f);
    // A flat ring between two radii in the x-y plane.
    static Mesh Ring(float innerRadius, float outerRadius, int segments = 64);
    // A unit square centred on the origin in the x-y plane.
    static Mesh Quad();
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
