#pragma once
// The process-wide table of enemy records (a scene component, single instance), indexed
// by kind, and where each kind's template lives.

#include <memory>
#include <string>
#include <vector>

#include "game/content/ContentTable.h"
#include "game/core/EnemyData.h"

namespace duskmere {

class EnemyDataManager : public ContentTable<EnemyDataManager> {
public:
    explicit EnemyDataManager(std::shared_ptr<const ContentLibrary> kContent = nullptr)
        : ContentTable(std::move(kContent)) {}

    // The record of the kind; an empty record (and an error in the log) when there is none.
    static const EnemyData& GetEnemy(eEnemyType eEnemy);
    // "Enemies/" followed by the kind's name.
    static std::string GetTemplateLocation(eEnemyType eEnemy);
    static constexpr const char* kSheet = "ENEMIES";
    // Texts of the record's keys in the sheet "ENEMIES".
    static std::string GetLocalizationName(eEnemyType eEnemy);
    static std::string GetLocalizationDescription(eEnemyType eEnemy);
    static std::string GetLocalizationType(eEnemyType eEnemy);
    // Indexed by kind; empty without an instance.
    static const std::vector<EnemyData>& Enemies();
};

}  // namespace duskmere
