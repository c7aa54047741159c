#pragma once
// The friendly creature: letting it through gives lives back, killing it costs lives (the
// enemy manager's death rule).

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class MissStepEnemy : public BaseEnemy {
public:
    void CenterReached() override;

    calyx::AudioClipVariants m_kSFXLifeUp;
};

}  // namespace duskmere
