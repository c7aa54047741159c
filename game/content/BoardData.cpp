#include "game/content/BoardData.h"

#include <algorithm>
#include <cmath>

namespace duskmere {

engine::Vector2 BoardSlotData::Position() const {
    // Clockwise from up, matching the direction in which a ring's angle grows.
    float rad = m_fAngle * engine::kDeg2Rad;
    return {m_fRadius * std::sin(rad), m_fRadius * std::cos(rad)};
}

float BoardData::InnerEdge(std::size_t iRing) const {
    if (iRing >= m_akRings.size()) return 0;
    if (iRing == 0) return std::max(0.0f, m_akRings[0].Radius() - mk_fInnerBandOfFirstRing);
    return OuterEdge(iRing - 1);
}

float BoardData::OuterEdge(std::size_t iRing) const {
    if (iRing >= m_akRings.size()) return 0;
    if (iRing + 1 < m_akRings.size()) return (m_akRings[iRing].Radius() + m_akRings[iRing + 1].Radius()) * 0.5f;
    return m_akRings[iRing].Radius() + mk_fOuterBandOfLastRing;
}

const BoardSpawnPointData* BoardData::FindSpawnPoint(int iID) const {
    for (const auto& point : m_akSpawnPoints)
        if (point.ID() == iID) return &point;
    return nullptr;
}

}  // namespace duskmere
