#pragma once
// The process-wide table of power-up records (a scene component, single instance),
// indexed by kind, and the texts of their keys.

#include <memory>
#include <string>
#include <vector>

#include "game/content/ContentTable.h"
#include "game/core/PowerUpData.h"

namespace duskmere {

class PowerUpDataManager : public ContentTable<PowerUpDataManager> {
public:
    explicit PowerUpDataManager(std::shared_ptr<const ContentLibrary> kContent = nullptr)
        : ContentTable(std::move(kContent)) {}

    // The record of the kind; an empty record (and an error in the log) when there is none.
    static const PowerUpData& GetPowerUp(ePowerUpType ePowerUp);
    static constexpr const char* kSheet = "POWER_UP";
    // Texts of the record's keys in the sheet "POWER_UP".
    static std::string GetLocalizationName(ePowerUpType ePowerUp);
    static std::string GetLocalizationDescription(ePowerUpType ePowerUp);
    // Indexed by kind; empty without an instance.
    static const std::vector<PowerUpData>& PowerUps();
};

}  // namespace duskmere
