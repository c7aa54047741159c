#pragma once
// The process-wide table of tower records (a scene component, single instance), indexed
// by kind, where each kind's template lives and the texts of its keys.

#include <memory>
#include <string>
#include <vector>

#include "game/content/ContentTable.h"
#include "game/core/TowerData.h"

namespace duskmere {

class TowerDataManager : public ContentTable<TowerDataManager> {
public:
    explicit TowerDataManager(std::shared_ptr<const ContentLibrary> kContent = nullptr)
        : ContentTable(std::move(kContent)) {}

    // The record of the kind; an empty record (and an error in the log) when there is none.
    static const TowerData& GetTower(eTowerType eTower);
    // "Towers/<name>/<name>".
    static std::string GetTemplateLocation(eTowerType eTower);
    static constexpr const char* kSheet = "TOWERS";
    // Texts of the record's keys in the sheet "TOWERS".
    static std::string GetLocalizationName(eTowerType eTower);
    static std::string GetLocalizationDescription(eTowerType eTower);
    static std::string GetLocalizationLongDescription(eTowerType eTower);
    // Indexed by kind; empty without an instance.
    static const std::vector<TowerData>& Towers();
};

}  // namespace duskmere
