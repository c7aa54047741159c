#pragma once
// The process-wide, ordered list of level records (a scene component, single instance);
// the position is the level number.

#include <memory>
#include <vector>

#include "game/content/ContentTable.h"
#include "game/core/LevelData.h"

namespace duskmere {

class LevelDataManager : public ContentTable<LevelDataManager> {
public:
    explicit LevelDataManager(std::shared_ptr<const ContentLibrary> kContent = nullptr)
        : ContentTable(std::move(kContent)) {}

    // Empty without an instance.
    static const std::vector<LevelData>& Levels();
};

}  // namespace duskmere
