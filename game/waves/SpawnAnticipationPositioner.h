#pragma once
// A marker in the board scene: tells the warnings where its sector's warning belongs,
// then removes itself.

#include "engine/core/Component.h"
#include "game/waves/SpawnAnticipationCardinal.h"

namespace duskmere {

class SpawnAnticipationPositioner : public engine::Component {
public:
    SpawnAnticipationCardinal Cardinal() const { return m_eCardinal; }

    // ---- authored ----
    SpawnAnticipationCardinal m_eCardinal = SpawnAnticipationCardinal::NONE;

protected:
    void OnCreate() override;
};

}  // namespace duskmere
