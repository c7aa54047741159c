#include "app/WindowMatch.h"

#include <memory>
#include <optional>
#include <ostream>

#include "app/Commands.h"
#include "app/MatchSetup.h"
#include "backends/sdl/ControllerHaptic.h"
#include "backends/sdl/SdlRunner.h"
#include "backends/sdl/SdlSystem.h"
#include "backends/sdl/WindowSettings.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/bots/IBot.h"
#include "game/match/GameplayManager.h"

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
        if (!match) return;
        if (!m_started) {
            if (match->IsLoading()) return;
            StartPreparedMatch(*match);
            m_started = true;
        }
        BotContext context{*m_engine, *match, m_botInput, m_frame++};
        m_bot->Step(context);
    }

    engine::Engine& Engine() { return *m_engine; }
    const std::string& ContentDir() const { return m_prepared.contentDir; }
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
    int m_frame = 0;
};

int RunWindow(const Options& o, std::optional<int> level, std::ostream& err) {
    // Rumble goes to the game controller in a window; headless runs keep no back end.
    calyx::HapticManager::SetBackendFactory([] { return std::make_unique<engine::sdl::ControllerHaptic>(); });
    if (int code = UseDataDir(o, err)) {
        if (code == 1)
            engine::sdl::ShowErrorBox("Duskmere", "Another Duskmere is using " + calyx::SaveLoad::DataDirectoryPath() +
                                                      ".\nClose it, then start the game again.");
        return code;
    }
    MatchSession session;
    if (int code = session.Prepare(o, level, err, nullptr)) return code;
    engine::sdl::WindowRunOptions w;
    w.contentDir = session.ContentDir();
    w.settingsPath = engine::sdl::WindowSettings::DefaultPath();
    w.width = o.width;
    w.height = o.height;
    w.maxFrames = o.frames;
    engine::sdl::WindowRunner runner(session.Engine(), w);
    if (!runner.Ok()) {
        err << "duskmere: can't open a window (see the log above)\n";
        return 1;
    }
    if (session.BotPlays()) runner.SetGameInput(&session.BotInput());
    runner.Run([&](int) { session.BeforeStep(); });
    return 0;
}

}  // namespace

int RunWindowMatch(const Options& o, std::ostream&, std::ostream& err) { return RunWindow(o, o.level, err); }

int RunGameWindow(const Options& o, std::ostream&, std::ostream& err) { return RunWindow(o, std::nullopt, err); }

int RunScreenshotMatch(const Options& o, std::ostream& out, std::ostream& err) {
    MatchSession session;
    if (int code = session.Prepare(o, o.level, err, std::make_unique<engine::FixedClock>(1.0f / 60.0f))) return code;
    session.Engine().SetInputSource(&session.BotInput());
    engine::sdl::ScreenshotOptions s;
    s.contentDir = session.ContentDir();
    s.outputPath = *o.screenshot;
    s.width = o.width;
    s.height = o.height;
    s.frames = o.frames;
    if (!engine::sdl::RunScreenshot(session.Engine(), s, [&](int) { session.BeforeStep(); })) {
        err << "duskmere: can't write the screenshot " << *o.screenshot << '\n';
        return 1;
    }
    out << *o.screenshot << '\n';
    return 0;
}

}  // namespace duskmere::app
