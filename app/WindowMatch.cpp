#include "app/WindowMatch.h"

#include <memory>
#include <optional>
#include <ostream>

#include "app/BackendModules.h"
#include "app/Commands.h"
#include "app/MatchSetup.h"
#include "app/MatchSummary.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/bots/IBot.h"
#include "game/content/ContentLibrary.h"
#include "game/match/GameplayManager.h"
#include "game/profile/GameOptions.h"

namespace duskmere::app {
namespace {

// One match being set up and played: the engine with the match scene loaded, and the
// match started as the start screen would once it has loaded.
class MatchSession {
public:
    // Exit code; 0 when the match scene is ready.
    int Prepare(const Options& o, std::optional<int> level, std::ostream& err, std::unique_ptr<engine::IClock> clock) {
        m_bot = MakeBot(o.bot);
        if (!m_bot) {
            err << "duskmere: unknown bot '" << o.bot << "'\n";
            return 2;
        }
        m_engine = std::make_unique<engine::Engine>(std::move(clock));
        m_engine->Random().Seed(o.seed);
        return PrepareMatch(o, level, *m_engine, err, m_prepared);
    }

    // Before each frame: starts the match once it has loaded, then lets the bot play.
    void BeforeStep() {
        GameplayManager* match = m_prepared.match.Get();
        if (!match) {
            // Restart and next level load a new match scene: follow it.
            match = m_engine->Scenes().FindFirst<GameplayManager>();
            if (!match) return;
            m_prepared.match = engine::Ref<GameplayManager>(match);
            m_watched = m_started = false;
        }
        if (match->IsLoading()) return;
        if (!m_watched) {
            m_summary.Watch(*match, m_prepared.level);
            m_watched = true;
        }
        // The player (or the recording) presses Play; a bot presses it through the screen.
        if (!m_started) {
            if (!BotPlays()) return;
            if (!PressPlayOnStartScreen(*m_engine, *match, &m_startScreen)) return;
            m_started = true;
        }
        BotContext context{*m_engine, *match, m_botInput, m_frame++};
        m_bot->Step(context);
    }

    // After each frame.
    void AfterStep() {
        if (m_watched) m_summary.AfterFrame();
    }
    const MatchSummary& Summary() const { return m_summary; }

    engine::Engine& Engine() { return *m_engine; }
    const std::string& ContentDir() const { return m_prepared.contentDir; }
    // The parsed art manifest, for the back end.
    std::shared_ptr<const nlohmann::json> ArtManifest() const { return m_prepared.content->Art().Document(); }
    bool BotPlays() const { return m_bot && m_bot->Name() != "idle"; }
    engine::QueuedInput& BotInput() { return m_botInput; }

    ~MatchSession() {
        if (m_engine) m_engine->SetInputSource(nullptr);
    }

private:
    std::unique_ptr<IBot> m_bot;
    // Declared before the engine so that it outlives the engine's last frame.
    engine::QueuedInput m_botInput;
    std::unique_ptr<engine::Engine> m_engine;
    PreparedMatch m_prepared;
    bool m_started = false;
    bool m_watched = false;
    engine::Ref<UIGameStartState> m_startScreen;  // found once per match scene
    int m_frame = 0;
    MatchSummary m_summary;
};

int RunWindow(const Options& o, std::optional<int> level, std::ostream& out, std::ostream& err) {
    std::string missing;
    const engine::sdl::IDesktopBackend* desktop = DesktopBackend(missing);
    if (!desktop) {
        err << "duskmere: " << missing << '\n';
        return 1;
    }
    // Rumble goes to the game controller in a window; headless runs keep no back end.
    calyx::HapticManager::SetBackendFactory([desktop] { return desktop->MakeHaptic(); });
    if (int code = UseDataDir(o, err)) {
        if (code == 1)
            desktop->ShowErrorBox("Duskmere", "Another Duskmere is using " + calyx::SaveLoad::DataDirectoryPath() +
                                                  ".\nClose it, then start the game again.");
        return code;
    }
    // A replay plays alone, on the fixed clock or the steps it recorded.
    std::optional<engine::InputRecording> recording;
    if (o.replay) {
        recording = ReadRecordingFile(*o.replay, err);
        if (!recording) return 2;
    }
    std::unique_ptr<engine::ReplayInput> replay;
    std::unique_ptr<engine::IClock> clock;
    if (recording) {
        replay = std::make_unique<engine::ReplayInput>(std::move(*recording));
        if (replay->Recording().HasDeltas())
            clock = std::make_unique<engine::ReplayClock>(*replay);
        else
            clock = std::make_unique<engine::FixedClock>(1.0f / 60.0f);
    }
    MatchSession session;
    if (int code = session.Prepare(o, level, err, std::move(clock))) return code;
    GameOptions::Current() = GameOptions::Load(GameOptions::DefaultPath());
    engine::sdl::WindowRunOptions w;
    w.contentDir = session.ContentDir();
    w.artManifest = session.ArtManifest();
    w.settingsPath = desktop->WindowSettingsPath();
    w.width = o.width;
    w.height = o.height;
    w.maxFrames = o.frames;
    w.keepClock = replay != nullptr;
    std::unique_ptr<engine::sdl::IWindowRun> window = desktop->OpenWindow(session.Engine(), w);
    engine::sdl::IWindowRun& runner = *window;
    if (!runner.Ok()) {
        err << "duskmere: can't open a window (see the log above)\n";
        return 1;
    }
    if (replay)
        runner.SetGameInput(replay.get());
    else if (session.BotPlays())
        runner.SetGameInput(&session.BotInput());
    const engine::InputRecording* recorded = o.record ? &runner.RecordDeviceInput() : nullptr;
    // A replay closes the window once the match has ended and the recording is used up.
    auto done = [&] {
        session.AfterStep();
        return replay && session.Summary().Result() && replay->Finished();
    };
    FocusPause focus;
    runner.Run(
        [&](int) {
            focus.BeforeFrame(session.Engine(), runner.FocusLosses());
            session.BeforeStep();
        },
        done);
    int code = 0;
    if (recorded && !WriteRecordingFile(*recorded, *o.record, err)) code = 1;
    if (replay) out << session.Summary().Line() << '\n';
    // Unhook the replay before it dies; the runner's destructor unhooks its own.
    if (replay && session.Engine().InputSource() == replay.get()) session.Engine().SetInputSource(nullptr);
    return code;
}

}  // namespace

int RunWindowMatch(const Options& o, std::ostream& out, std::ostream& err) { return RunWindow(o, o.level, out, err); }

int RunGameWindow(const Options& o, std::ostream& out, std::ostream& err) { return RunWindow(o, std::nullopt, out, err); }

int RunScreenshotMatch(const Options& o, std::ostream& out, std::ostream& err) {
    std::string missing;
    const engine::sdl::IDesktopBackend* desktop = DesktopBackend(missing);
    if (!desktop) {
        err << "duskmere: " << missing << '\n';
        return 1;
    }
    MatchSession session;
    if (int code = session.Prepare(o, o.level, err, std::make_unique<engine::FixedClock>(1.0f / 60.0f))) return code;
    session.Engine().SetInputSource(&session.BotInput());
    engine::sdl::ScreenshotOptions s;
    s.contentDir = session.ContentDir();
    s.artManifest = session.ArtManifest();
    s.outputPath = *o.screenshot;
    s.width = o.width;
    s.height = o.height;
    s.frames = o.frames;
    if (!desktop->Screenshot(session.Engine(), s, [&](int) { session.BeforeStep(); })) {
        err << "duskmere: can't write the screenshot " << *o.screenshot << '\n';
        return 1;
    }
    out << *o.screenshot << '\n';
    return 0;
}

}  // namespace duskmere::app
