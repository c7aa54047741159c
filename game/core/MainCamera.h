#pragma once
// The camera every scene of the game looks through: tagged main, ten units back, 5.4 units
// of half height (the board's scale), over a background colour.

#include "engine/math/Math.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace duskmere {

engine::Camera* AddMainCamera(engine::Engine& kEngine, engine::Color cBackground);

}  // namespace duskmere
