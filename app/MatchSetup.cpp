#include "app/MatchSetup.h"

#include <algorithm>
#include <ostream>

#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ContentLoader.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/StartTowers.h"
#include "game/profile/DataManager.h"

namespace duskmere::app {

int NextPlayableLevel(const ContentLibrary& content) {
    const int last = static_cast<int>(content.Levels().size()) - 1;
    return std::clamp(static_cast<int>(DataManager::NextLevel()), 0, std::max(last, 0));
}

int PrepareMatch(const Options& o, std::optional<int> level, engine::Engine& engine, std::ostream& err,
                 PreparedMatch& out) {
    if (int code = UseDataDir(o, err)) return code;
    auto contentDir = ResolveContentDir(o, err);
    if (!contentDir) return 2;
    out.contentDir = *contentDir;
    ContentLoadResult loaded = ContentLoader::Load(out.contentDir);
    if (!loaded.Ok()) {
        err << loaded.Summary() << '\n';
        return 1;
    }
    out.content = loaded.Library();
    const auto levelCount = out.content->Levels().size();
    if (level && static_cast<std::size_t>(*level) >= levelCount) {
        err << "duskmere: --level " << *level << " is not a level of this content (levels 0 to "
            << static_cast<long long>(levelCount) - 1 << ")\n";
        return 2;
    }

    DataManager::Load();
    out.level = level ? *level : NextPlayableLevel(*out.content);

    CreateDataTables(engine, out.content);
    RegisterGame(engine, out.content);
    LoadingData::Of(engine).SetGameplayLevel(out.level);
    engine.Scenes().Load(kGameLevelScene);
    GameplayManager* match = engine.Scenes().FindFirst<GameplayManager>();
    if (!match) {
        err << "duskmere: the match scene has no match controller\n";
        return 1;
    }
    out.match = engine::Ref<GameplayManager>(match);
    return 0;
}

void StartPreparedMatch(GameplayManager& match) {
    if (MatchStoreManager* store = match.MatchStoreManager())
        store->SetAvailableTowers(DefaultStartTowers(match.LevelData(), DataManager::UnlockedTowers()));
    match.StartMatch();
}

}  // namespace duskmere::app
