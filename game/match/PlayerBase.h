#pragma once
// Bodrin's spot at the centre of the rings. The controller keeps its object inactive until
// ring 1 exists, then moves it onto the ring's monster position and parents it under the
// ring so it turns with it. (The lives counter and the reactions to lost lives come later.)

#include "game/match/BaseGameplayManager.h"

namespace duskmere {

class PlayerBase : public BaseGameplayManager {
public:
    PlayerBase() = default;
};

}  // namespace duskmere
