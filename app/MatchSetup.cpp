/*
 * Takes a match from command-line options to a running game, and reads and writes the input
 * recordings that go with it. PrepareMatch settles the directories, loads content and profile,
 * registers the game and loads the match scene, leaving the results in a PreparedMatch. The match
 * is then started through the start screen, pressed frame after frame until the press takes, or
 * directly when the scene has none. The profile in DataManager is shared state: it must be loaded
 * before a level or start towers are picked from it.
 */
#include "app/MatchSetup.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "app/Simulator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Scene.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ContentLoader.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/StartTowers.h"
#include "game/profile/DataManager.h"
#include "game/profile/GameOptions.h"
#include "game/ui/match/MatchScreens.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupManager.h"

namespace duskmere::app {

// No real recording comes near this; a bigger file is refused before it is read.
constexpr std::size_t kMaxReplayBytes = 64u << 20;

std::optional<engine::InputRecording> ReadRecordingFile(const std::string& path, std::ostream& err) {
    engine::FileRead file = engine::FileSystem::ReadRegularFile(path, kMaxReplayBytes);
    if (!file.Ok()) {
        // The message puts "it" before the reason, so file.why has to read as the rest of that
        // sentence.
        err << "duskmere: can't read the replay file " << path << ": it " << file.why << '\n';
        return std::nullopt;
    }
    std::string error;
    auto recording = engine::InputRecording::FromText(file.text, error);
    if (!recording) err << "duskmere: the replay file " << path << " is not an input recording (" << error << ")\n";
    return recording;
}

bool WriteRecordingFile(const engine::InputRecording& recording, const std::string& path, std::ostream& err) {
    std::string why;
    if (!engine::FileSystem::WriteFileChecked(path, recording.ToText(), &why)) {
        err << "duskmere: can't write the recording " << path << ": " << why << '\n';
        return false;
    }
    return true;
}

int NextPlayableLevel(const ContentLibrary& content) {
    // With 12 levels last is 11, so a profile pointing at level 12 gets 11. Empty content gives
    // -1, which the max lifts to 0: std::clamp needs its upper bound no lower than its lower one.
    const int last = static_cast<int>(content.Levels().size()) - 1;
    return std::clamp(static_cast<int>(DataManager::NextLevel()), 0, std::max(last, 0));
}

// Fills out step by step, so after a failure it may already hold the directory, the content or a
// running cipher thread; out.match is set only when 0 is returned.
int PrepareMatch(const Options& o, std::optional<int> level, engine::Engine& engine, std::ostream& err,
                 PreparedMatch& out) {
    if (int code = UseDataDir(o, err)) return code;
    auto contentDir = ResolveContentDir(o, err);
    if (!contentDir) return 2;
    out.contentDir = *contentDir;
    // A profile to read or write soon: its cipher gets ready while the content loads.
    std::error_code ec;
    const std::string save = calyx::SaveLoad::FilePath();
    // The error_code overloads make a failed lookup count as no file instead of throwing; all that
    // is lost is the head start.
    if (o.arrivalProfile || std::filesystem::exists(save, ec) || std::filesystem::exists(save + ".bak", ec))
        PrepareSaveCipher(out);
    ContentLoadResult loaded = ContentLoader::Load(out.contentDir);
    if (!loaded.Ok()) {
        err << loaded.Summary() << '\n';
        return 1;
    }
    out.content = loaded.Library();
    const auto levelCount = out.content->Levels().size();
    // The cast turns a negative level into a huge number, so this one test refuses both ends. With
    // 12 levels, 12 is refused and the message says 0 to 11.
    if (level && static_cast<std::size_t>(*level) >= levelCount) {
        err << "duskmere: --level " << *level << " is not a level of this content (levels 0 to "
            << static_cast<long long>(levelCount) - 1 << ")\n";
        return 2;
    }

    // Must come after the content load, which it takes as input, and before DataManager::Load,
    // which then reads the profile just written.
    if (o.arrivalProfile && level &&
        !WriteArrivalProfile(calyx::SaveLoad::DataDirectoryPath(), *level, *out.content)) {
        err << "duskmere: can't write a fresh profile in " << calyx::SaveLoad::DataDirectoryPath() << '\n';
        return 1;
    }
    DataManager::Load();
    out.level = level ? *level : NextPlayableLevel(*out.content);

    CreateDataTables(engine, out.content);
    RegisterGame(engine, out.content);
    // The level is handed over before the scene loads, so that it is there when the match objects
    // come up.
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

namespace {

// The screens' manager sits at a root of the match scene and holds its start screen: ask the
// roots before walking every object of the scene.
UIGameStartState* FindStartScreen(engine::Engine& engine) {
    const engine::SceneManager& scenes = engine.Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const engine::Scene* scene = scenes.GetSceneAt(i);
        if (!scene) continue;
        for (engine::GameObject* root : scene->RootObjects()) {
            const UIGameManager* screens = root ? root->GetComponent<UIGameManager>() : nullptr;
            // A root without the manager, or whose start state is of another type, yields null and
            // the search goes on.
            if (auto* start = screens ? dynamic_cast<UIGameStartState*>(screens->State(eUIGameStates::Start)) : nullptr)
                return start;
        }
    }
    return scenes.FindFirst<UIGameStartState>(true);
}

}  // namespace

// False means "not yet, call again next frame". When the picks are empty, one call runs StartGame,
// which brings up the question; a later call finds that popup shown and confirms it, and
// PlayPressed then tells whether the press took.
bool PressPlayOnStartScreen(engine::Engine& engine, GameplayManager& match, engine::Ref<UIGameStartState>* seen) {
    UIGameStartState* start = seen ? seen->Get() : nullptr;
    if (!start) start = FindStartScreen(engine);
    if (seen) *seen = start;
    if (!start) {
        StartPreparedMatch(match);
        return true;
    }
    if (start->PlayPressed()) return true;
    // A press during the screen's transition is held back until a later call.
    if (!start->IsShown() || start->IsInTransition()) return false;
    // Empty picks ask first: the answer is yes, as a player keeping the defaults gives.
    // The start screen's own manager, unless it is not live (then the scene's first one).
    UIGameManager* screens = start->GameManager();
    if (!screens || !screens->GetGameObject()->ActiveInHierarchy()) screens = engine.Scenes().FindFirst<UIGameManager>();
    PopupManager* popups = screens ? screens->m_kPopupManager.Get() : nullptr;
    // While a popup is up StartGame is not called again; a popup still in transition is left for a
    // later frame.
    if (PopupBase* asked = popups ? popups->CurrentPopup() : nullptr) {
        if (asked->IsShown() && !asked->IsInTransition()) asked->OnOkYesConfirm_Clicked();
        return start->PlayPressed();
    }
    start->StartGame();
    return start->PlayPressed();
}

bool StartThroughStartScreen(engine::Engine& engine, GameplayManager& match) {
    engine::Ref<GameplayManager> ref(&match);
    bool started = false;
    auto token = match.OnMatchStart.Subscribe([&started] { started = true; });
    engine::Ref<UIGameStartState> start;
    // 600 steps are ten seconds at 60 frames a second. The Ref ends the loop if stepping destroys
    // the match.
    for (int i = 0; i < 600 && ref && !started; ++i) {
        PressPlayOnStartScreen(engine, match, &start);
        if (!started) engine.Step();
    }
    // The handler refers to the local flag, so it must be gone before this function returns,
    // unless the match went first.
    if (ref) ref->OnMatchStart.Unsubscribe(token);
    return started;
}

void PrepareSaveCipher(PreparedMatch& match) {
    // A thread that has finished stays joinable until joined, so a second call starts nothing. The
    // jthread joins when the PreparedMatch is destroyed.
    if (!match.saveCipher.joinable()) match.saveCipher = std::jthread([] { engine::Crypto::Prepare(); });
}

void StartPreparedMatch(GameplayManager& match) {
    // The towers go in before StartMatch; a match without a store starts without them.
    if (MatchStoreManager* store = match.MatchStoreManager())
        store->SetAvailableTowers(DefaultStartTowers(match.LevelData(), DataManager::UnlockedTowers()));
    match.StartMatch();
}

void FocusPause::BeforeFrame(engine::Engine& engine, int iFocusLosses) {
    if (iFocusLosses == m_iSeen) return;
    // Noted before the setting and the match are looked at, so a loss that came with the setting
    // off or in a menu is not acted on later. Going from 2 to 4 losses pauses once.
    m_iSeen = iFocusLosses;
    if (!GameOptions::Current().pauseOnFocusLoss) return;
    GameplayManager* match = engine.Scenes().FindFirst<GameplayManager>();
    // A match already paused for another reason keeps that pause.
    if (match && match->IsMatchRunning() && match->CurrentPause() == eGameplayPauses::NONE) match->Pause(eGameplayPauses::Pause);
}

}  // namespace duskmere::app
