#pragma once
// The authored record of one enemy kind: life, speed, damage to the lives, armour, reward,
// effect-over-time values and the wiki texts.

#include <string>
#include <vector>

#include "game/core/EnemyType.h"
#include "game/core/TowerType.h"

namespace duskmere {

class ContentReader;

class EnemyData {
public:
    eEnemyType EnemyType() const { return m_eEnemyType; }
    const std::string& LocalizationName() const { return m_sName; }
    const std::string& LocalizationDescription() const { return m_sDescription; }
    const std::string& LocalizationType() const { return m_sType; }
    float Life() const { return m_fLife; }
    float LifeMultiplayerForWaves() const { return m_fLifeMultiplayerForWaves; }
    float Speed() const { return m_fSpeed; }
    // Lives taken at the centre; -1 is shown as infinity by the wiki.
    int Damage() const { return m_iDamage; }
    // Armour: a flat reduction of every hit that does not ignore it.
    float Barrier() const { return m_fBarrier; }
    int MoneyGenerated() const { return m_iMoneyGenerated; }
    const std::vector<eTowerType>& SuggestedTowers() const { return m_aeSuggestedTowers; }
    float EoT() const { return m_fEoT; }
    float EoTDistance() const { return m_fEoTDistance; }
    float EoTDuration() const { return m_fEoTDuration; }
    float EoTFrequency() const { return m_fEoTFrequency; }
    // Sprite path relative to the content directory.
    const std::string& Portrait() const { return m_spPortrait; }

private:
    friend class ContentReader;
    eEnemyType m_eEnemyType = eEnemyType::INVALID;
    std::string m_sName;
    std::string m_sDescription;
    std::string m_sType;
    float m_fLife = 0;
    float m_fLifeMultiplayerForWaves = 0;
    float m_fSpeed = 0;
    int m_iDamage = 0;
    float m_fBarrier = 0;
    int m_iMoneyGenerated = 0;
    std::vector<eTowerType> m_aeSuggestedTowers;
    float m_fEoT = 0;
    float m_fEoTDistance = 0;
    float m_fEoTDuration = 0;
    float m_fEoTFrequency = 0;
    std::string m_spPortrait;
};

}  // namespace duskmere
