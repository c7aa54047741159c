#pragma once
// One crossing of a ray with a collider.

#include "engine/math/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;  // along the ray, world units
    Vector3 point;       // where the ray crosses the collider's plane
};

}  // namespace engine
