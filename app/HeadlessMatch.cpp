#include "app/HeadlessMatch.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/MatchSetup.h"
#include "app/HeadlessText.h"
#include "app/MatchSummary.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Sanitizer.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"
#include "game/bots/IBot.h"
#include "game/match/GameplayManager.h"

namespace duskmere::app {
namespace {

// Frames the match scene may take to load before the run gives up (ten seconds).
constexpr int kMaxLoadingFrames = 600;
// A match without a profile to read gets the save's cipher ready after a second of play, so
// the save at the end does not wait for it; a run that stops sooner never pays for it.
constexpr int kPrepareSaveAtFrame = 60;

}  // namespace

int RunHeadlessMatch(const Options& o, std::ostream& out, std::ostream& err, std::unique_ptr<IBot> bot,
                     EngineAtEnd atEnd) {
    std::optional<engine::InputRecording> replay;
    if (o.replay) {
        replay = ReadRecordingFile(*o.replay, err);
        if (!replay) return 2;
    }
    if (!bot) bot = MakeBot(o.bot);
    if (!bot) {
        err << "duskmere: unknown bot '" << o.bot << "'\n";
        return 2;
    }

    auto owned = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    engine::Engine& engine = *owned;
    engine.Random().Seed(o.seed);
    // The screen the UI and the camera lay themselves out for, as in a window of that size.
    engine.Screen().SetSize(o.width > 0 ? o.width : 1280, o.height > 0 ? o.height : 720);
    HeadlessText text(engine);

    // Input: the bot's queue or the replay, recorded on the way in when asked.
    engine::QueuedInput botInput;
    std::unique_ptr<engine::ReplayInput> replayInput;
    engine::EventInputSource* source = &botInput;
    if (replay) {
        replayInput = std::make_unique<engine::ReplayInput>(std::move(*replay));
        source = replayInput.get();
        // A recording made on the real clock is replayed on its own steps.
        if (replayInput->Recording().HasDeltas()) engine.SetClock(std::make_unique<engine::ReplayClock>(*replayInput));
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

    MatchSummary summary;
    summary.Watch(*match, o.level);

    // A bot confirms the start screen with the default picks; a replay plays it as recorded.
    if (!replay && !bot->PressesPlayItself() && !StartThroughStartScreen(engine, *match)) {
        err << "duskmere: level " << o.level << " did not start from its start screen\n";
        engine.SetInputSource(nullptr);
        return 1;
    }
    const double limitSeconds = o.maxMinutes * 60.0;
    // Pauses hold the match clock; a run that pauses for ever still ends.
    const double maxFrames = limitSeconds * 60.0 * 4.0 + 600.0;
    BotContext context{engine, *match, botInput, 0};
    while (!summary.Result() && matchRef && matchRef->GameTimer() < limitSeconds && summary.Frames() < maxFrames) {
        context.iFrame = summary.Frames();
        if (context.iFrame == kPrepareSaveAtFrame) PrepareSaveCipher(prepared);
        // A replay acts alone.
        if (!replay) bot->Step(context);
        engine.Step();
        summary.AfterFrame();
    }
    engine.SetInputSource(nullptr);
    engine.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60.0f));

    if (prepared.saveCipher.joinable()) prepared.saveCipher.join();

    int exitCode = 0;
    if (recorder && !WriteRecordingFile(recorder->Recording(), *o.record, err)) exitCode = 1;
    // A win the profile does not keep is a failed run.
    if (summary.Result() && *summary.Result() && !DataManager::Save()) {
        err << "duskmere: the win could not be written to the profile " << calyx::SaveLoad::FilePath()
            << " (see the error above)\n";
        exitCode = 1;
    }

    out << summary.Line() << '\n';
    out.flush();
    err.flush();
    // Everything the run owes is written: the process ends next, and the system takes the
    // scene back faster than its destroy hooks would (none of them writes anything out).
    if (atEnd == EngineAtEnd::LeaveToProcessExit && !engine::kUnderAddressSanitizer) static_cast<void>(owned.release());
    return exitCode;
}

}  // namespace duskmere::app
