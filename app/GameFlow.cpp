#include "app/GameFlow.h"

#include <memory>
#include <optional>
#include <ostream>

#include "app/BackendModules.h"
#include "app/Commands.h"
#include "app/HeadlessText.h"
#include "app/MatchSetup.h"
#include "app/MatchSummary.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventInputSource.h"
#include "engine/input/InputRecording.h"
#include "framework/calyx/audio/PlayerOptions.h"
#include "framework/calyx/boot/LevelLoader.h"
#include "framework/calyx/boot/LoadingData.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/boot/UI_LoadingBase.h"
#include "game/boot/BootScenes.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentLoader.h"
#include "game/match/GameplayManager.h"
#include "game/ui/match/MatchScreens.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuLanguages.h"
#include "game/profile/DataManager.h"
#include "game/profile/GameOptions.h"
#include "game/profile/ProfileOptions.h"

namespace duskmere::app {
namespace {

// One run of the game: the engine with every scene registered and the boot scene loaded.
// It watches each match the player starts and prints its summary line when it ends.
class GameSession {
public:
    int Prepare(const Options& o, std::ostream& err, std::unique_ptr<engine::IClock> clock) {
        if (!ApplyDataDir(o, err)) return 2;
        auto contentDir = ResolveContentDir(o, err);
        if (!contentDir) return 2;
        m_contentDir = *contentDir;
        ContentLoadResult loaded = ContentLoader::Load(m_contentDir);
        if (!loaded.Ok()) {
            err << loaded.Summary() << '\n';
            return 1;
        }
        m_content = loaded.Library();
        GameOptions::Current() = GameOptions::Load(GameOptions::DefaultPath());
        ProfileOptions::Install();

        m_engine = std::make_unique<engine::Engine>(std::move(clock));
        m_engine->Random().Seed(o.seed);
        CreateDataTables(*m_engine, m_content);
        RegisterGame(*m_engine, m_content);
        BootSceneSettings boot;
        boot.sSettingsUrl = GameOptions::Current().settingsEndpoint.empty() ? std::string(build::kSettingsUrl)
                                                                            : GameOptions::Current().settingsEndpoint;
#ifndef NDEBUG
        boot.bDebugPanel = true;
#else
        boot.bDebugPanel = o.debugPanel;
#endif
        RegisterBootScenes(*m_engine, boot);
        m_engine->Scenes().SceneLoaded.Subscribe(
            [pe = m_engine.get()](engine::Scene&) { ApplyUiScale(*pe, GameOptions::Current().uiScale); });
        const int levels = static_cast<int>(m_content->Levels().size());
        engine::Engine* pe = m_engine.get();
        m_engine->Scenes().Register(std::string(calyx::SceneNames::Menu),
                                    [pe, levels](engine::Scene&) { BuildMenuLevel(*pe, levels, build::kVersion); });
        m_engine->Scenes().Load(std::string(calyx::SceneNames::Boot));
        return 0;
    }

    // After each frame: follows the match the player is in and prints its line once it ends.
    void AfterStep(std::ostream* summaries) {
        GameplayManager* match = m_engine->Scenes().FindFirst<GameplayManager>();
        if (match != m_match.Get()) {
            m_match = match;
            m_summary.reset();
        }
        if (!match || match->IsLoading()) return;
        if (!m_summary) {
            m_summary = std::make_unique<MatchSummary>();
            m_summary->Watch(*match, calyx::LoadingData::Of(*m_engine).GameplayLevel());
            m_reported = false;
        }
        if (!match->IsMatchRunning() && !m_summary->Result()) return;
        m_summary->AfterFrame();
        if (m_summary->Result() && !m_reported) {
            m_reported = true;
            if (summaries) *summaries << m_summary->Line() << std::endl;
        }
    }

    engine::Engine& Engine() { return *m_engine; }
    bool Ready() const { return m_engine != nullptr; }
    const std::string& ContentDir() const { return m_contentDir; }
    const ContentLibrary& Content() const { return *m_content; }

    ~GameSession() {
        if (m_engine) {
            m_engine->SetInputSource(nullptr);
            DataManager::Save();
        }
        calyx::PlayerOptions::Install(nullptr);
    }

private:
    std::string m_contentDir;
    std::shared_ptr<const ContentLibrary> m_content;
    // Declared before the engine so that it outlives the match it subscribed to.
    std::unique_ptr<MatchSummary> m_summary;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Ref<GameplayManager> m_match;
    bool m_reported = false;
};

class WindowHost : public IMenuHost {
public:
    explicit WindowHost(engine::sdl::IWindowRun& r) : m_runner(r) {}
    bool IsFullscreen() const override { return m_runner.IsFullscreen(); }
    void SetFullscreen(bool bOn) override { m_runner.SetFullscreen(bOn); }
    void Quit() override { m_runner.RequestQuit(); }

private:
    engine::sdl::IWindowRun& m_runner;
};

}  // namespace

int RunGameFlowWindow(const Options& o, std::ostream&, std::ostream& err) {
    std::string missing;
    const engine::sdl::IDesktopBackend* desktop = DesktopBackend(missing);
    if (!desktop) {
        err << "duskmere: " << missing << '\n';
        return 1;
    }
    GameSession session;
    if (int code = session.Prepare(o, err, nullptr)) return code;
    engine::sdl::WindowRunOptions w;
    w.contentDir = session.ContentDir();
    w.artManifest = session.Content().Art().Document();
    w.settingsPath = desktop->WindowSettingsPath();
    w.width = o.width;
    w.height = o.height;
    w.maxFrames = o.frames;
    std::unique_ptr<engine::sdl::IWindowRun> runner = desktop->OpenWindow(session.Engine(), w);
    if (!runner->Ok()) {
        err << "duskmere: can't open a window (see the log above)\n";
        return 1;
    }
    WindowHost host(*runner);
    SetMenuHost(session.Engine(), &host);
    FocusPause focus;
    runner->Run(
        [&](int) {
            focus.BeforeFrame(session.Engine(), runner->FocusLosses());
            session.AfterStep(nullptr);
        },
        {});
    SetMenuHost(session.Engine(), nullptr);
    return 0;
}

}  // namespace duskmere::app

namespace duskmere::app {
namespace {

// Without a window the menu's quit ends the run and fullscreen is a no-op.
class HeadlessHost : public IMenuHost {
public:
    bool IsFullscreen() const override { return false; }
    void SetFullscreen(bool) override {}
    void Quit() override { m_quit = true; }
    bool QuitRequested() const { return m_quit; }

private:
    bool m_quit = false;
};

// A match waits for the player on its end screen once that screen has come in.
bool IsMatchIdle(engine::Engine& e, const GameplayManager& match) {
    if (match.IsLoading() || match.IsMatchRunning()) return false;
    UIGameManager* screens = e.Scenes().FindFirst<UIGameManager>();
    if (!screens || !screens->CurrentState() || screens->CurrentState()->IsInTransition()) return false;
    const eUIGameStates s = screens->CurrentStateId();
    return s == eUIGameStates::GameOver || s == eUIGameStates::Success;
}

// Idle: no scene load, the loading screen down, and the menu at rest or a match over.
bool IsIdle(engine::Engine& e) {
    if (const GameplayManager* match = e.Scenes().FindFirst<GameplayManager>()) return IsMatchIdle(e, *match);
    calyx::LevelLoader* loader = calyx::LevelLoader::Find(e);
    if (loader && loader->LoadingScreen() && loader->LoadingScreen()->IsShown()) return false;
    if (loader && loader->AsyncOperation() && !loader->AsyncOperation()->IsDone()) return false;
    MainMenuManager* menu = e.Scenes().FindFirst<MainMenuManager>();
    if (!menu || !menu->CurrentState() || menu->CurrentState()->IsInTransition()) return false;
    // The intro plays by itself: not idle until it has given way to the home screen.
    if (menu->CurrentMenuState() == eMainMenuStates::LogoAnimation) return false;
    return true;
}

// A run of the whole game on the fixed clock, driven by a recording or by no input at all.
struct ClockedRun {
    GameSession session;
    engine::QueuedInput none;
    std::unique_ptr<engine::ReplayInput> replay;
    HeadlessHost host;
    std::unique_ptr<HeadlessText> text;

    // 0, or the exit code with a message on err.
    int Prepare(const Options& o, std::ostream& err) {
        if (o.replay) {
            std::optional<engine::InputRecording> recording = ReadRecordingFile(*o.replay, err);
            if (!recording) return 2;
            replay = std::make_unique<engine::ReplayInput>(std::move(*recording));
        }
        if (int code = session.Prepare(o, err, std::make_unique<engine::FixedClock>(1.0f / 60.0f))) return code;
        text = std::make_unique<HeadlessText>(session.Engine());
        session.Engine().SetInputSource(replay ? static_cast<engine::IInputSource*>(replay.get()) : &none);
        SetMenuHost(session.Engine(), &host);
        return 0;
    }
    ~ClockedRun() {
        if (!session.Ready()) return;
        SetMenuHost(session.Engine(), nullptr);
        session.Engine().SetInputSource(nullptr);
    }
};

}  // namespace

int RunGameFlowHeadless(const Options& o, std::ostream& out, std::ostream& err) {
    ClockedRun run;
    if (int code = run.Prepare(o, err)) return code;
    engine::Engine& e = run.session.Engine();
    e.Screen().SetSize(o.width > 0 ? o.width : 1280, o.height > 0 ? o.height : 720);
    // Idle this long after the input ran out ends the run.
    constexpr int kIdleFrames = 30;
    const double maxFrames = o.maxMinutes * 60.0 * 60.0;
    int idle = 0;
    int frames = 0;
    while (!run.host.QuitRequested() && frames < maxFrames) {
        e.Step();
        run.session.AfterStep(&out);
        ++frames;
        const bool inputDone = !run.replay || run.replay->Finished();
        idle = inputDone && IsIdle(e) ? idle + 1 : 0;
        if (idle >= kIdleFrames) break;
    }
    engine::Scene* last = e.Scenes().ActiveScene();
    engine::Log::Debug("GameFlow - Headless(). {} frames, ending in {}", frames, last ? last->Name() : "no scene");
    if (frames >= maxFrames) err << "duskmere: stopped after --max-minutes " << o.maxMinutes << " of game time\n";
    return 0;
}

int RunGameFlowScreenshot(const Options& o, std::ostream& out, std::ostream& err) {
    std::string missing;
    const engine::sdl::IDesktopBackend* desktop = DesktopBackend(missing);
    if (!desktop) {
        err << "duskmere: " << missing << '\n';
        return 1;
    }
    ClockedRun run;
    if (int code = run.Prepare(o, err)) return code;
    engine::sdl::ScreenshotOptions s;
    s.contentDir = run.session.ContentDir();
    s.artManifest = run.session.Content().Art().Document();
    s.outputPath = *o.screenshot;
    s.width = o.width > 0 ? o.width : 1280;
    s.height = o.height > 0 ? o.height : 720;
    s.frames = o.frames;
    const bool ok = desktop->Screenshot(run.session.Engine(), s, [&](int) { run.session.AfterStep(nullptr); });
    if (!ok) {
        err << "duskmere: can't write the screenshot " << *o.screenshot << '\n';
        return 1;
    }
    out << *o.screenshot << '\n';
    return 0;
}

}  // namespace duskmere::app
