#include "app/WindowMatch.h"

#include <memory>
#include <ostream>

#include "app/Commands.h"
#include "backends/sdl/SdlRunner.h"
#include "backends/sdl/WindowSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "framework/calyx/audio/AudioClipCatalogue.h"
#include "game/boot/RegisterGame.h"
#include "game/bots/IBot.h"
#include "game/content/ContentLoader.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/match/StartTowers.h"
#include "game/profile/DataManager.h"

namespace duskmere::app {
namespace {

// One match being set up and played: the content, the engine with the game registered, the
// match scene loaded, and the match started as the start screen would once it has loaded.
class MatchSession {
public:
    // Null engine (and a message on err) when the content or the options are wrong.
    int Prepare(const Options& o, std::ostream& err, std::unique_ptr<engine::IClock> clock) {
        if (!ApplyDataDir(o, err)) return 2;
        auto contentDir = ResolveContentDir(o, err);
        if (!contentDir) return 2;
        m_contentDir = *contentDir;
        m_content = ContentLoader::Load(m_contentDir);
        if (!m_content.Ok()) {
            err << m_content.Summary() << '\n';
            return 1;
        }
        if (static_cast<std::size_t>(o.level) >= m_content.Library()->Levels().size()) {
            err << "duskmere: --level " << o.level << " is not a level of this content (levels 0 to "
                << static_cast<long long>(m_content.Library()->Levels().size()) - 1 << ")\n";
            return 2;
        }
        m_bot = MakeBot(o.bot);
        if (!m_bot) {
            err << "duskmere: unknown bot '" << o.bot << "'\n";
            return 2;
        }
        DataManager::Load();
        m_engine = std::make_unique<engine::Engine>(std::move(clock));
        m_engine->Random().Seed(o.seed);
        calyx::AudioClipCatalogue clips;
        std::string error;
        if (clips.LoadFile(m_contentDir, error)) clips.RegisterAll(engine::AudioSystem::Of(*m_engine));
        else err << "duskmere: " << error << " (playing without sounds)\n";
        CreateDataTables(*m_engine, m_content.Library());
        RegisterGame(*m_engine, m_content.Library());
        LoadingData::Of(*m_engine).SetGameplayLevel(o.level);
        m_engine->Scenes().Load(kGameLevelScene);
        GameplayManager* match = m_engine->Scenes().FindFirst<GameplayManager>();
        if (!match) {
            err << "duskmere: the match scene has no match controller\n";
            return 1;
        }
        m_match = engine::Ref<GameplayManager>(match);
        return 0;
    }

    // Before each frame: starts the match once it has loaded, then lets the bot play.
    void BeforeStep() {
        if (!m_match) return;
        if (!m_started) {
            if (m_match->IsLoading()) return;
            if (MatchStoreManager* store = m_match->MatchStoreManager())
                store->SetAvailableTowers(DefaultStartTowers(m_match->LevelData(), DataManager::UnlockedTowers()));
            m_match->StartMatch();
            m_started = true;
        }
        BotContext context{*m_engine, *m_match, m_botInput, m_frame++};
        m_bot->Step(context);
    }

    engine::Engine& Engine() { return *m_engine; }
    const std::string& ContentDir() const { return m_contentDir; }
    bool BotPlays() const { return m_bot && m_bot->Name() != "idle"; }
    engine::QueuedInput& BotInput() { return m_botInput; }

    ~MatchSession() {
        if (m_engine) m_engine->SetInputSource(nullptr);
    }

private:
    std::string m_contentDir;
    ContentLoadResult m_content;
    std::unique_ptr<IBot> m_bot;
    // Declared before the engine so that it outlives the engine's last frame.
    engine::QueuedInput m_botInput;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Ref<GameplayManager> m_match;
    bool m_started = false;
    int m_frame = 0;
};

}  // namespace

int RunWindowMatch(const Options& o, std::ostream&, std::ostream& err) {
    MatchSession session;
    if (int code = session.Prepare(o, err, nullptr)) return code;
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

int RunScreenshotMatch(const Options& o, std::ostream& out, std::ostream& err) {
    MatchSession session;
    if (int code = session.Prepare(o, err, std::make_unique<engine::FixedClock>(1.0f / 60.0f))) return code;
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
