#include "app/CommandLine.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/Commands.h"
#include "app/GameFlow.h"
#include "app/HeadlessMatch.h"
#include "app/Options.h"
#include "app/Simulator.h"
#include "app/WindowMatch.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "framework/calyx/persistence/Encrypt.h"
#include "game/profile/ProfileOptions.h"

namespace duskmere::app {
namespace {

// A normal run prints warnings and errors; debug lines are for whoever asks for them.
void SetLogLevel(const Options& o) {
    const char* env = std::getenv("DUSKMERE_LOG");
    const bool debug = o.verbose || (env && std::string_view(env) == "debug");
    engine::Log::SetThreshold(debug ? engine::LogLevel::Debug : engine::LogLevel::Warning);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool processEndsAfter) {
    calyx::Encrypt::SetKeyMaterial(build::kSavePassphrase, build::kSaveInitVector);
    // Sound and haptic toggles write and save the profile.
    ProfileOptions::Install();
    ParseResult parsed = ParseArguments(args);
    if (!parsed.options) {
        err << "duskmere: " << parsed.error << "\nTry 'duskmere --help'.\n";
        return 2;
    }
    const Options& o = *parsed.options;
    SetLogLevel(o);
    switch (o.command) {
        case Command::Help: out << UsageText(); return 0;
        case Command::Version: out << "duskmere " << build::kVersion << '\n'; return 0;
        case Command::ProfileShow: return ProfileShow(o, out, err);
        case Command::ProfileReset: return ProfileReset(o, out, err);
        case Command::ContentCheck: return ContentCheck(o, out, err);
        case Command::Game: return StartGame(o, out, err);
        case Command::Headless:
            return RunHeadlessMatch(o, out, err, nullptr,
                                    processEndsAfter ? EngineAtEnd::LeaveToProcessExit : EngineAtEnd::TearDown);
        case Command::Simulate: return RunSimulate(o, out, err);
        case Command::Window: return RunWindowMatch(o, out, err);
        case Command::Screenshot: return RunScreenshotMatch(o, out, err);
        case Command::GameHeadless: return RunGameFlowHeadless(o, out, err);
        case Command::GameScreenshot: return RunGameFlowScreenshot(o, out, err);
    }
    return 2;
}

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Run(args, std::cout, std::cerr, true);
}

}  // namespace duskmere::app
