#include "game/content/BoardData.h"

#include <cmath>

namespace duskmere {

engine::Vector2 BoardSlotData::Position() const {
    // Clockwise from up, matching the direction in which a ring's angle grows.
    float rad = m_fAngle * engine::kDeg2Rad;
    return {m_fRadius * std::sin(rad), m_fRadius * std::cos(rad)};
}

const BoardSpawnPointData* BoardData::FindSpawnPoint(int iID) const {
    for (const auto& point : m_akSpawnPoints)
        if (point.ID() == iID) return &point;
    return nullptr;
}

}  // namespace duskmere
