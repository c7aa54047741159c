#pragma once
// The layout of one battleground board: its rings with their tower slots and waypoint
// lists, the spawn points and where Bodrin sleeps. Levels name their board by
// BackgroundLevelName; the board's scene builder turns this into scene objects.

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace duskmere {

class ContentReader;

// A waypoint list in the ring's own coordinates (it turns with the ring).
class BoardPathData {
public:
    const std::vector<engine::Vector2>& Path() const { return m_avPath; }
    // May be empty.
    const std::vector<engine::Vector2>& Alternative() const { return m_avAlternative; }

private:
    friend class ContentReader;
    std::vector<engine::Vector2> m_avPath;
    std::vector<engine::Vector2> m_avAlternative;
};

class BoardSlotData {
public:
    // Position in the ring's slot list; the level records name slots by it.
    int ID() const { return m_iID; }
    // Degrees clockwise from the ring's up direction.
    float Angle() const { return m_fAngle; }
    float Radius() const { return m_fRadius; }
    // Position in the ring's coordinates.
    engine::Vector2 Position() const;
    // Slot ids of the same ring this slot can be joined to by a barrier.
    const std::vector<int>& Links() const { return m_aiLinks; }

private:
    friend class ContentReader;
    int m_iID = 0;
    float m_fAngle = 0;
    float m_fRadius = 0;
    std::vector<int> m_aiLinks;
};

class BoardRingData {
public:
    // 1 innermost, 2 outer.
    int Index() const { return m_iIndex; }
    float Radius() const { return m_fRadius; }
    float SnapAngle() const { return m_fSnapAngle; }
    const std::vector<BoardSlotData>& Slots() const { return m_akSlots; }
    const std::vector<BoardPathData>& Paths() const { return m_akPaths; }

private:
    friend class ContentReader;
    int m_iIndex = 0;
    float m_fRadius = 0;
    float m_fSnapAngle = 45;
    std::vector<BoardSlotData> m_akSlots;
    std::vector<BoardPathData> m_akPaths;
};

class BoardSpawnPointData {
public:
    int ID() const { return m_iID; }
    engine::Vector2 Position() const { return m_vPosition; }
    // World waypoints from the entry to the outer ring; may be empty.
    const std::vector<engine::Vector2>& Path() const { return m_avPath; }

private:
    friend class ContentReader;
    int m_iID = 0;
    engine::Vector2 m_vPosition;
    std::vector<engine::Vector2> m_avPath;
};

// Where the bosses that keep off the spawn paths walk, in world coordinates, and where split
// parts land. Every part is optional; a board without them leaves those bosses on the spawn
// path they were sent down.
class BoardEnemyRoutesData {
public:
    struct Landing {
        int iRing = 0;   // index into the ring list, inner ring first
        int iPath = 0;   // path element of that ring
        int iPoint = 0;  // waypoint of that element's main path
    };
    const std::vector<std::vector<engine::Vector2>>& GhostPaths() const { return m_aavGhost; }
    const std::vector<std::vector<engine::Vector2>>& GeneratorPaths() const { return m_aavGenerator; }
    const std::vector<engine::Vector2>& InhibitorPath() const { return m_avInhibitor; }
    // Indexed by a split part's node number; entry 0 is the whole boss.
    const std::vector<Landing>& SplitLandings() const { return m_akSplitLandings; }

private:
    friend class ContentReader;
    std::vector<std::vector<engine::Vector2>> m_aavGhost;
    std::vector<std::vector<engine::Vector2>> m_aavGenerator;
    std::vector<engine::Vector2> m_avInhibitor;
    std::vector<Landing> m_akSplitLandings;
};

class BoardData {
public:
    // Ring bands (the ring colliders, and where a ring's waypoints may lie), centred on the
    // board origin: from the previous ring's outer edge (ring 1: this far inside its
    // radius) to halfway to the next ring (the last ring: this far outside its radius).
    static constexpr float mk_fInnerBandOfFirstRing = 1.5f;
    static constexpr float mk_fOuterBandOfLastRing = 1.0f;
    // Slack allowed when a waypoint is checked against a band.
    static constexpr float mk_fBandTolerance = 0.05f;

    // Position in Rings(); out of range reads 0.
    float InnerEdge(std::size_t iRing) const;
    float OuterEdge(std::size_t iRing) const;

    const std::string& Name() const { return m_sName; }
    engine::Vector2 BodrinPosition() const { return m_vBodrinPosition; }
    // Inner ring first.
    const std::vector<BoardRingData>& Rings() const { return m_akRings; }
    const std::vector<BoardSpawnPointData>& SpawnPoints() const { return m_akSpawnPoints; }
    const BoardEnemyRoutesData& EnemyRoutes() const { return m_kEnemyRoutes; }

    // The spawn point with that id, or null.
    const BoardSpawnPointData* FindSpawnPoint(int iID) const;

private:
    friend class ContentReader;
    std::string m_sName;
    engine::Vector2 m_vBodrinPosition;
    std::vector<BoardRingData> m_akRings;
    std::vector<BoardSpawnPointData> m_akSpawnPoints;
    BoardEnemyRoutesData m_kEnemyRoutes;
};

}  // namespace duskmere
