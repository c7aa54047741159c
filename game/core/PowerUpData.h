#pragma once
// The authored record of one power-up kind: its localization keys and portrait.

#include <string>

#include "game/core/PowerUpType.h"

namespace duskmere {

class ContentReader;

class PowerUpData {
public:
    ePowerUpType PowerUpType() const { return m_ePowerUpType; }
    const std::string& LocalizationName() const { return m_sName; }
    const std::string& LocalizationDescription() const { return m_sDescription; }
    // Sprite path relative to the content directory.
    const std::string& Portrait() const { return m_spPortrait; }

private:
    friend class ContentReader;
    ePowerUpType m_ePowerUpType = ePowerUpType::INVALID;
    std::string m_sName;
    std::string m_sDescription;
    std::string m_spPortrait;
};

}  // namespace duskmere
