#pragma once
// What every way of playing a match shares: the content loaded and checked, the profile
// loaded, the game registered with an engine and the match scene of a level loaded; and
// starting it as the start screen does when play is pressed with the default picks.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Options.h"
#include "engine/core/Object.h"
#include "engine/input/InputRecording.h"

namespace engine {
class Engine;
}

namespace duskmere {
class ContentLibrary;
class GameplayManager;
class UIGameStartState;
}  // namespace duskmere

namespace duskmere::app {

struct PreparedMatch {
    std::string contentDir;
    std::shared_ptr<const ContentLibrary> content;
    int level = 0;
    engine::Ref<GameplayManager> match;
    // Gets the save's cipher ready beside the main thread (PrepareSaveCipher).
    std::jthread saveCipher;
};

// Starts getting the save's cipher ready on another thread, once per match, so that the
// first read or save of the profile finds libcrypto loaded instead of waiting for it.
void PrepareSaveCipher(PreparedMatch& match);

// Loads the content and the profile, registers the game with the engine (its clock, seed
// and input source already set) and loads the match scene of level, or of the profile's
// next playable level when none is given. 0, or the exit code with a message on err
// (1 bad content or no match controller, 2 bad usage such as a level the content lacks).
int PrepareMatch(const Options& o, std::optional<int> level, engine::Engine& engine, std::ostream& err,
                 PreparedMatch& out);

// A recording file read and parsed; nullopt with a message on err when it can't be.
std::optional<engine::InputRecording> ReadRecordingFile(const std::string& path, std::ostream& err);
// Writes the recording; false with a message on err.
bool WriteRecordingFile(const engine::InputRecording& recording, const std::string& path, std::ostream& err);

// Opens the pause menu of a running match when the window loses focus, if the player's
// settings ask for it. Called before each frame with the window's count of focus losses.
class FocusPause {
public:
    void BeforeFrame(engine::Engine& engine, int iFocusLosses);

private:
    int m_iSeen = 0;
};

// The level the profile plays next, within the content's levels.
int NextPlayableLevel(const ContentLibrary& content);

// Gives the store the default start towers and starts the match (it must have loaded), for
// scenes without a start screen.
void StartPreparedMatch(GameplayManager& match);

// Presses Play on the start screen with its default picks, through the screen's own
// operation, once it shows; true once pressed (or when the scene has no start screen and
// the match was started directly). A caller that presses frame after frame may keep the
// start screen in `seen`, so the scene is searched only until it is found.
bool PressPlayOnStartScreen(engine::Engine& engine, GameplayManager& match,
                            engine::Ref<UIGameStartState>* seen = nullptr);

// Presses Play as above and steps the engine until the match has started; false when it
// did not within ten seconds.
bool StartThroughStartScreen(engine::Engine& engine, GameplayManager& match);

}  // namespace duskmere::app
