#pragma once
// The one-line JSON summary of a played match, shared by the headless run and the window's
// replays so both print the same line for the same match: counters subscribed to the
// match's events once it has loaded, updated after every frame, printed at the end.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace duskmere {
class BaseEnemy;
class GameplayManager;
}  // namespace duskmere

namespace duskmere::app {

class MatchSummary {
public:
    // Subscribes to the loaded match and its managers.
    void Watch(GameplayManager& match, int iLevel);
    // After each frame of the started match; counts it, and freezes the line once the
    // match has ended.
    void AfterFrame();

    // Set once the match has ended: true on success.
    const std::optional<bool>& Result() const { return m_success; }
    int Frames() const { return m_frames; }
    std::string Line() const;

private:
    engine::Ref<GameplayManager> m_match;
    int m_level = 0;
    std::optional<bool> m_success;
    std::optional<std::string> m_final;
    int m_frames = 0;
    int m_wavesStarted = 0;
    int m_enemiesKilled = 0;
    int m_enemiesReachedCenter = 0;
    int m_towersBuilt = 0;
    int m_towersUpgraded = 0;
    int m_coinsSpent = 0;
    // Kills are counted by watching the enemy list: an enemy stays listed while it fades.
    std::vector<const BaseEnemy*> m_dead;
    std::vector<const BaseEnemy*> m_deadScratch;
};

}  // namespace duskmere::app
