#pragma once
// Kinds shared by the rings and the code that drives them.

namespace duskmere {

enum class eCircleStatus : int { INACTIVE = -1, ACTIVE = 0, TOUCHING = 1, MOVING = 2, SNAPPING = 3, COUNT = 4 };

enum class eCircleInputType : int { NONE = -1, TOUCH = 0, CONTROLLER_ANGLE = 1, CONTROLLER_STEP = 2, COUNT = 3 };

enum class eRotationDirection : int { Clockwise = 0, CounterClockwise = 1 };

}  // namespace duskmere
