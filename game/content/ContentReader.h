#pragma once
// Reads content records from parsed JSON. Every problem is appended to the error list with
// the file and the JSON path of the field; reading goes on so one pass reports them all.
// A record read with errors is incomplete and must not be used.
//
// Keys are the records' property names in camel case ("moneyPerSkipSecond"), kinds are
// named by text ("HalfStep"), points are [x, y]. Unknown keys are errors, so a misspelt
// optional field cannot fall back to its default unnoticed.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "framework/calyx/persistence/QuickJson.h"

#include "game/content/BoardData.h"
#include "game/content/ContentBounds.h"
#include "game/content/ContentError.h"
#include "game/content/ParticleLook.h"
#include "game/core/EnemyData.h"
#include "game/core/LevelData.h"
#include "game/core/PowerUpData.h"
#include "game/core/TowerData.h"

namespace duskmere {

class ContentReader {
public:
    ContentReader(std::string sFile, std::vector<ContentError>& errors);

    // One element of the enemy, tower or power-up list at the given path ("enemies[3]").
    EnemyData ReadEnemy(const calyx::JsonValue& j, const std::string& sPath);
    TowerData ReadTower(const calyx::JsonValue& j, const std::string& sPath);
    PowerUpData ReadPowerUp(const calyx::JsonValue& j, const std::string& sPath);
    // A whole level or board file. Checks that need no other file are made here.
    LevelData ReadLevel(const calyx::JsonValue& j);
    BoardData ReadBoard(const calyx::JsonValue& j, std::string sName);
    // One element of the particle looks list (particles.json).
    ParticleLook ReadParticleLook(const calyx::JsonValue& j, const std::string& sPath);

    // The list under key of a file's root object, e.g. "enemies"; null (with an error)
    // when the root is no object or the list is missing or no array.
    const calyx::JsonValue* ReadRootList(const calyx::JsonValue& j, std::string_view sKey);

    void Error(std::string sField, std::string sProblem);
    // Errors this reader added.
    std::size_t ErrorCount() const { return m_errors.size() - m_startErrors; }
    const std::string& File() const { return m_sFile; }

    // Helpers shared by the field readers; public so the loader's list checks use the
    // same messages.
    static std::string TypeName(const calyx::JsonValue& v);
    static std::string Join(std::string_view sPath, std::string_view sKey);
    static std::string Index(const std::string& sPath, std::size_t i);

    // The designer bounds of ContentBounds.h. Silent when the field has just been reported,
    // so a value that fails its own check is not reported twice.
    // Defined for float and int.
    template <class T>
    void CheckBound(const std::string& sPath, T value, const content_bounds::Bound& b);
    // A list longer than max is reported; true when it fits.
    bool CheckCount(const calyx::JsonValue& list, const std::string& sPath, std::size_t max);

    bool ReadFloat(const calyx::JsonValue& v, const std::string& sPath, float& out);
    bool ReadInt(const calyx::JsonValue& v, const std::string& sPath, int& out);
    bool ReadString(const calyx::JsonValue& v, const std::string& sPath, std::string& out);
    bool ReadPoint(const calyx::JsonValue& v, const std::string& sPath, engine::Vector2& out);
    bool ReadBool(const calyx::JsonValue& v, const std::string& sPath, bool& out);
    // A palette colour name ("Amber"), "#rrggbb", or either with an alpha: ["Amber", 0.7].
    bool ReadColour(const calyx::JsonValue& v, const std::string& sPath, engine::Color& out);
    // [min, max] with 0 <= min <= max.
    bool ReadRange(const calyx::JsonValue& v, const std::string& sPath, engine::ParticleRange& out);
    bool ReadEnemyKind(const calyx::JsonValue& v, const std::string& sPath, eEnemyType& out);
    bool ReadTowerKind(const calyx::JsonValue& v, const std::string& sPath, eTowerType& out);
    bool ReadPowerUpKind(const calyx::JsonValue& v, const std::string& sPath, ePowerUpType& out);

private:
    class Object;

    TowerLevelData ReadTowerLevel(const calyx::JsonValue& j, const std::string& sPath, eTowerType eTower);
    BoardRingData ReadRing(const calyx::JsonValue& j, const std::string& sPath, std::size_t iPosition);
    // Needs the rings already read: the split landings name rings, paths and waypoints.
    BoardEnemyRoutesData ReadEnemyRoutes(const calyx::JsonValue& j, const std::string& sPath, const BoardData& kBoard);
    BoardPathData ReadPathElement(const calyx::JsonValue& j, const std::string& sPath);
    // Waypoints inside their ring's band, spawn paths ending on the outer ring.
    void CheckBoardGeometry(const BoardData& d);
    std::vector<engine::Vector2> ReadPointList(const calyx::JsonValue& v, const std::string& sPath,
                                               std::size_t iMinPoints);
    std::vector<eTowerType> ReadTowerList(const calyx::JsonValue* v, const std::string& sPath);

    std::string m_sFile;
    std::vector<ContentError>& m_errors;
    std::size_t m_startErrors;
};

}  // namespace duskmere
