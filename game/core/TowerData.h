#pragma once
// The authored record of one tower kind with one level record per upgrade (level 0 is the
// tower as built).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/TowerType.h"

namespace duskmere {

class ContentReader;

class TowerLevelData {
public:
    // Price of reaching this level; level 0 is the building price.
    std::int32_t Cost() const { return m_iCost; }
    // Range: an enemy is a candidate when strictly closer than this.
    float ShootDistance() const { return m_fShootDistance; }
    // Per hit, or per second for the continuous attacks.
    float Damage() const { return m_fDamage; }
    float SlowDownFactor() const { return m_fSlowDownFactor; }
    float LaserBeamWidth() const { return m_fLaserBeamWidth; }
    float AoERadius() const { return m_fAoERadius; }
    float EoTDuration() const { return m_fEoTDuration; }
    std::int32_t MaxChainLength() const { return m_iMaxChainLength; }
    float ChainAttackDistance() const { return m_fChainAttackDistance; }
    float FlyingDmgMultiplier() const { return m_fFlyingDmgMultiplier; }
    // Sprite path relative to the content directory.
    const std::string& Icon() const { return m_spIcon; }

private:
    friend class ContentReader;
    std::int32_t m_iCost = 0;
    float m_fShootDistance = 0;
    float m_fDamage = 0;
    float m_fSlowDownFactor = 1;
    float m_fLaserBeamWidth = 0;
    float m_fAoERadius = 0;
    float m_fEoTDuration = 0;
    std::int32_t m_iMaxChainLength = 0;
    float m_fChainAttackDistance = 0;
    float m_fFlyingDmgMultiplier = 1;
    std::string m_spIcon;
};

class TowerData {
public:
    eTowerType TowerType() const { return m_eTowerType; }
    // Shots per second, the same at every level.
    float ShootFrequency() const { return m_fShootFrequency; }
    float ProjectileSpeed() const { return m_fProjectileSpeed; }
    const std::vector<TowerLevelData>& Levels() const { return m_akLevels; }
    engine::Color AreaColor() const { return m_cAreaColor; }
    // Sprite path relative to the content directory.
    const std::string& Portrait() const { return m_spPortrait; }
    const std::string& LocalizationName() const { return m_sName; }
    const std::string& LocalizationDescription() const { return m_sDescription; }
    const std::string& LocalizationLongDescription() const { return m_sLongDescription; }

private:
    friend class ContentReader;
    eTowerType m_eTowerType = eTowerType::INVALID;
    float m_fShootFrequency = 0;
    float m_fProjectileSpeed = 0;
    std::vector<TowerLevelData> m_akLevels;
    engine::Color m_cAreaColor = engine::Color::White();
    std::string m_spPortrait;
    std::string m_sName;
    std::string m_sDescription;
    std::string m_sLongDescription;
};

}  // namespace duskmere
