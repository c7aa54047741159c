#include "app/HeadlessMatch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MatchSetup.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "engine/input/InputRecording.h"
#include "game/bots/IBot.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/SpawnManager.h"

namespace duskmere::app {
namespace {

// Frames the match scene may take to load before the run gives up (ten seconds).
constexpr int kMaxLoadingFrames = 600;

struct Counters {
    int wavesStarted = 0;
    int enemiesSpawned = 0;
    int enemiesKilled = 0;
    int enemiesReachedCenter = 0;
    int towersBuilt = 0;
    int towersUpgraded = 0;
    int coinsSpent = 0;
};

std::optional<engine::InputRecording> ReadReplay(const std::string& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "duskmere: can't read the replay file " << path << '\n';
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto recording = engine::InputRecording::FromText(text.str(), error);
    if (!recording) err << "duskmere: the replay file " << path << " is not an input recording (" << error << ")\n";
    return recording;
}

// Counts deaths by watching the enemy list: an enemy stays listed while it fades. Two
// sorted lists trade places each frame, so the watch keeps its storage.
class DeathWatch {
public:
    void Update(const EnemyManager* kEnemies, Counters& c) {
        if (!kEnemies) return;
        m_now.clear();
        for (const BaseEnemy* e : kEnemies->ActiveEnemies()) {
            // An arrival at the centre is dead too, with life left.
            if (!e || !e->IsDead() || e->Life() > 0) continue;
            m_now.push_back(e);
        }
        std::sort(m_now.begin(), m_now.end());
        m_now.erase(std::unique(m_now.begin(), m_now.end()), m_now.end());
        for (const BaseEnemy* e : m_now)
            if (!std::binary_search(m_dead.begin(), m_dead.end(), e)) ++c.enemiesKilled;
        m_dead.swap(m_now);
    }

private:
    std::vector<const BaseEnemy*> m_dead, m_now;
};

}  // namespace

int RunHeadlessMatch(const Options& o, std::ostream& out, std::ostream& err, std::unique_ptr<IBot> bot) {
    std::optional<engine::InputRecording> replay;
    if (o.replay) {
        replay = ReadReplay(*o.replay, err);
        if (!replay) return 2;
    }
    if (!bot) bot = MakeBot(o.bot);
    if (!bot) {
        err << "duskmere: unknown bot '" << o.bot << "'\n";
        return 2;
    }

    engine::Engine engine(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    engine.Random().Seed(o.seed);

    // Input: the bot's queue or the replay, recorded on the way in when asked.
    engine::QueuedInput botInput;
    std::unique_ptr<engine::ReplayInput> replayInput;
    engine::EventInputSource* source = &botInput;
    if (replay) {
        replayInput = std::make_unique<engine::ReplayInput>(std::move(*replay));
        source = replayInput.get();
    }
    std::unique_ptr<engine::RecordingInput> recorder;
    if (o.record) {
        recorder = std::make_unique<engine::RecordingInput>(*source);
        source = recorder.get();
    }
    engine.SetInputSource(source);

    PreparedMatch prepared;
    if (int code = PrepareMatch(o, o.level, engine, err, prepared)) {
        engine.SetInputSource(nullptr);
        return code;
    }
    GameplayManager* match = prepared.match.Get();
    engine::Ref<GameplayManager> matchRef(match);
    for (int i = 0; i < kMaxLoadingFrames && matchRef && matchRef->IsLoading(); ++i) engine.Step();
    if (!matchRef || matchRef->IsLoading()) {
        err << "duskmere: level " << o.level << " did not finish loading\n";
        engine.SetInputSource(nullptr);
        return 1;
    }

    Counters counters;
    std::optional<bool> success;
    match->OnMatchEnd.Subscribe([&](bool b) { success = b; });
    match->OnEnemyReachedCenter.Subscribe([&](eEnemyType) { ++counters.enemiesReachedCenter; });
    if (SpawnManager* spawner = match->SpawnManager()) {
        spawner->OnWaveStarted.Subscribe([&](int) { ++counters.wavesStarted; });
    }
    if (TowerManager* towers = match->TowerManager()) {
        towers->OnTowerPlaced.Subscribe([&](BaseTower*, Slot*) { ++counters.towersBuilt; });
        towers->OnTowerUpgrade.Subscribe([&](BaseTower*) { ++counters.towersUpgraded; });
    }
    if (MatchStoreManager* store = match->MatchStoreManager())
        store->OnCoinsChange.Subscribe([&](int iChange) {
            if (iChange < 0) counters.coinsSpent -= iChange;
        });
    DeathWatch deaths;

    StartPreparedMatch(*match);
    const double limitSeconds = o.maxMinutes * 60.0;
    // Pauses hold the match clock; a run that pauses for ever still ends.
    const double maxFrames = limitSeconds * 60.0 * 4.0 + 600.0;
    int frames = 0;
    BotContext context{engine, *match, botInput, 0};
    while (!success && matchRef && matchRef->GameTimer() < limitSeconds && frames < maxFrames) {
        context.iFrame = frames;
        bot->Step(context);
        engine.Step();
        ++frames;
        deaths.Update(match->EnemyManager(), counters);
    }
    engine.SetInputSource(nullptr);

    int exitCode = 0;
    if (recorder) {
        std::ofstream file(*o.record, std::ios::binary | std::ios::trunc);
        file << recorder->Recording().ToText();
        if (!file) {
            err << "duskmere: can't write the recording " << *o.record << '\n';
            exitCode = 1;
        }
    }

    MatchStoreManager* store = matchRef ? matchRef->MatchStoreManager() : nullptr;
    nlohmann::ordered_json summary;
    summary["level"] = o.level;
    summary["result"] = success ? (*success ? "success" : "gameover") : "timeout";
    summary["stars"] = success && *success ? match->Stars() : 0;
    summary["lives"] = match->Lives();
    summary["coins"] = store ? store->Coins() : 0;
    summary["gameTimer"] = match->GameTimer();
    summary["frames"] = frames;
    summary["wavesStarted"] = counters.wavesStarted;
    // Every enemy that entered the field: the waves', the generated ones and split parts.
    const EnemyManager* kEnemies = matchRef ? matchRef->EnemyManager() : nullptr;
    summary["enemiesSpawned"] = kEnemies ? kEnemies->SpawnedCount() : counters.enemiesSpawned;
    summary["enemiesKilled"] = counters.enemiesKilled;
    summary["enemiesReachedCenter"] = counters.enemiesReachedCenter;
    summary["towersBuilt"] = counters.towersBuilt;
    summary["towersUpgraded"] = counters.towersUpgraded;
    summary["coinsSpent"] = counters.coinsSpent;
    out << summary.dump() << '\n';
    return exitCode;
}

}  // namespace duskmere::app
