#include "game/match/LevelDataManager.h"

namespace duskmere {

const std::vector<LevelData>& LevelDataManager::Levels() {
    static const std::vector<LevelData> kEmpty;
    const ContentLibrary* library = Library();
    return library ? library->Levels() : kEmpty;
}

}  // namespace duskmere
