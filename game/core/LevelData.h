#pragma once
// The authored record of one level and its sub-records. Records are filled by the content
// reader and immutable afterwards; the match reads them through the properties.

#include <string>
#include <utility>
#include <vector>

#include "game/core/EnemyType.h"
#include "game/core/TowerType.h"

namespace duskmere {

class ContentReader;

// One slot of a ring that the level opens, and the wave at whose preparation it opens.
class LevelSlotData {
public:
    LevelSlotData() = default;
    LevelSlotData(int iSlotID, int iEnableWave) : m_iSlotID(iSlotID), m_iEnableWave(iEnableWave) {}

    int SlotID() const { return m_iSlotID; }
    int Wave() const { return m_iEnableWave; }

private:
    friend class ContentReader;
    int m_iSlotID = 0;
    int m_iEnableWave = 0;
};

// The slots one ring uses; the entry's position in the level's list selects the ring.
class LevelCircleData {
public:
    LevelCircleData() = default;
    LevelCircleData(int iCircleID, std::vector<LevelSlotData> akSlots)
        : m_iCircleID(iCircleID), m_akSlots(std::move(akSlots)) {}

    int CircleID() const { return m_iCircleID; }
    const std::vector<LevelSlotData>& Slots() const { return m_akSlots; }

private:
    friend class ContentReader;
    int m_iCircleID = 0;
    std::vector<LevelSlotData> m_akSlots;
};

class LevelSpawnData {
public:
    LevelSpawnData() = default;
    LevelSpawnData(int iPoint, eEnemyType eEnemy, float fDelay) : m_iPoint(iPoint), m_eEnemy(eEnemy), m_fDelay(fDelay) {}

    int Point() const { return m_iPoint; }
    eEnemyType Enemy() const { return m_eEnemy; }
    float Delay() const { return m_fDelay; }

private:
    friend class ContentReader;
    int m_iPoint = 0;
    eEnemyType m_eEnemy = eEnemyType::INVALID;
    float m_fDelay = 0;
};

class LevelWaveData {
public:
    LevelWaveData() = default;
    LevelWaveData(int iNumber, float fDelay, std::vector<LevelSpawnData> akSpawns)
        : m_iNumber(iNumber), m_fDelay(fDelay), m_akSpawns(std::move(akSpawns)) {}

    int Number() const { return m_iNumber; }
    float Delay() const { return m_fDelay; }
    const std::vector<LevelSpawnData>& Spawns() const { return m_akSpawns; }

    // Distinct enemy kinds of this wave in order of first appearance, without INVALID and COUNT.
    std::vector<eEnemyType> EnemiesUsed() const;

private:
    friend class ContentReader;
    int m_iNumber = 0;
    float m_fDelay = 0;
    std::vector<LevelSpawnData> m_akSpawns;
};

// A bonus creature scheduled some seconds after a wave starts.
class LevelSEData {
public:
    LevelSEData() = default;
    LevelSEData(int iWave, float fTime, int iCoins) : m_iWave(iWave), m_fTime(fTime), m_iCoins(iCoins) {}

    int Wave() const { return m_iWave; }
    float Time() const { return m_fTime; }
    int Coins() const { return m_iCoins; }

private:
    friend class ContentReader;
    int m_iWave = 0;
    float m_fTime = 0;
    int m_iCoins = 0;
};

class LevelData {
public:
    LevelData() = default;
    // For levels made in code (tests, tools); content files go through the content reader.
    LevelData(std::string sBackgroundLevelName, int iLives, int iCircles, int iMoney, float fMoneyPerSkipSecond,
              int iUserTowers, std::vector<eTowerType> aeTowers, eTowerType eTowerToUnlock,
              std::vector<LevelCircleData> akCircleSlots, std::vector<LevelWaveData> akWaves,
              std::vector<LevelSEData> akSEs = {})
        : m_sBackgroundLevelName(std::move(sBackgroundLevelName)), m_iLives(iLives), m_iCircles(iCircles),
          m_iMoney(iMoney), m_fMoneyPerSkipSecond(fMoneyPerSkipSecond), m_iUserTowers(iUserTowers),
          m_aeTowers(std::move(aeTowers)), m_eTowerToUnlock(eTowerToUnlock), m_akCircleSlots(std::move(akCircleSlots)),
          m_akWaves(std::move(akWaves)), m_akSEs(std::move(akSEs)) {}

    const std::string& BackgroundLevelName() const { return m_sBackgroundLevelName; }
    int Lives() const { return m_iLives; }
    int Circles() const { return m_iCircles; }
    int Money() const { return m_iMoney; }
    float MoneyPerSkipSecond() const { return m_fMoneyPerSkipSecond; }
    int UserTowers() const { return m_iUserTowers; }
    const std::vector<eTowerType>& Towers() const { return m_aeTowers; }
    eTowerType TowerToUnlock() const { return m_eTowerToUnlock; }
    const std::vector<LevelCircleData>& CircleSlots() const { return m_akCircleSlots; }
    const std::vector<LevelWaveData>& Waves() const { return m_akWaves; }
    const std::vector<LevelSEData>& SpecialElements() const { return m_akSEs; }

    // Distinct enemy kinds of the whole level in order of first appearance.
    std::vector<eEnemyType> EnemiesUsed() const;
    // How many enemies of the kind the level produces; sizes that kind's pool.
    int EnemyCount(eEnemyType eEnemy) const;
    // Spawn entries of the kind over all waves.
    int StandardEnemyCount(eEnemyType eEnemy) const;
    // Slot entries over all rings; sizes the tower and barrier pools.
    int TotalSlots() const;

private:
    friend class ContentReader;
    std::string m_sBackgroundLevelName;
    int m_iLives = 0;
    int m_iCircles = 0;
    int m_iMoney = 0;
    float m_fMoneyPerSkipSecond = 0;
    int m_iUserTowers = 0;
    std::vector<eTowerType> m_aeTowers;
    eTowerType m_eTowerToUnlock = eTowerType::INVALID;
    std::vector<LevelCircleData> m_akCircleSlots;
    std::vector<LevelWaveData> m_akWaves;
    std::vector<LevelSEData> m_akSEs;
};

}  // namespace duskmere
