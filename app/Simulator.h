#pragma once
// `duskmere simulate --levels A-B [--seeds K] [--bot NAME] [--json]`: plays every level of the
// range K times headless and prints, per level, the matches and their means. This is how the
// levels get balanced.
//
// The profile and the save store are process-wide, so each match runs in a child process of
// the given executable (`--headless` with its own fresh data directory), several at once.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace duskmere {
class ContentLibrary;
}

namespace duskmere::app {

// One child's match: its summary line, or why it gave none.
struct SimulatedMatch {
    int level = 0;
    std::uint64_t seed = 0;
    bool ran = false;       // the child printed its summary and exited with 0
    std::string error;      // why not, when !ran
    std::string result;     // success | gameover | timeout
    int stars = 0;
    int lives = 0;
    int coins = 0;
    double gameTimer = 0;
    int towersBuilt = 0;
    int towersUpgraded = 0;
    int coinsSpent = 0;
};

// The means of one level over the matches that ran.
struct LevelSummary {
    int level = 0;
    int matches = 0;  // that ran
    int failed = 0;   // children that gave no summary
    int wins = 0;
    double meanStars = 0;
    double meanLives = 0;
    double meanGameTimer = 0;
    double meanCoins = 0;
};

// Writes into dir the profile of a player who arrives at iLevel having won every level
// before it: their tower unlocks and stars, and (past the first level, which teaches them)
// every tutorial seen. Uses the process-wide profile and save store to do it.
bool WriteArrivalProfile(const std::filesystem::path& dir, int iLevel, const ContentLibrary& kLibrary);

LevelSummary Summarise(int iLevel, const std::vector<SimulatedMatch>& akMatches);

// Exit code: 0 every match ran, 1 the content failed or some child failed (still reported),
// 2 bad usage (a level the content lacks). sExecutable is the duskmere binary to run.
int RunSimulate(const Options& o, std::ostream& out, std::ostream& err,
                const std::string& sExecutable = "/proc/self/exe");

}  // namespace duskmere::app
