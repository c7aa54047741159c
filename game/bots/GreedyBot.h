#pragma once
// A bot that plays as a hasty player would through the tower menus: it builds on the open
// slot nearest to its ring's paths whenever it can pay, upgrades when no slot is left to
// build on, and (once the profile lets rings turn) turns a ring between waves when that
// brings more of the paths into its towers' range. It never touches coins or enemies: every
// action goes through the store, the tower manager and the rings manager, behind the same
// checks the menus make. Ties between equal slots are broken with the engine's random
// numbers, so a seed decides the whole match.

#include <vector>

#include "game/bots/IBot.h"
#include "game/towers/TowerType.h"

namespace duskmere {

class BaseTower;
class CirclesManager;
class MatchStoreManager;
class Slot;
class TowerManager;

class GreedyBot : public IBot {
public:
    // Frames between two decisions (a player does not act every frame either).
    static constexpr int mk_iFramesBetweenActions = 10;
    // Frames between two looks at the ring angles.
    static constexpr int mk_iFramesBetweenTurnChecks = 60;

    std::string_view Name() const override { return "greedy"; }
    void Step(BotContext& kContext) override;

private:
    bool TryBuild(BotContext& kContext, MatchStoreManager& kStore, TowerManager& kTowers, CirclesManager& kCircles);
    bool TryUpgrade(MatchStoreManager& kStore, TowerManager& kTowers);
    void TryTurnRing(BotContext& kContext, TowerManager& kTowers, CirclesManager& kCircles);
    // The kinds to build, most wanted first.
    std::vector<eTowerType> KindsByPreference(BotContext& kContext, const MatchStoreManager& kStore,
                                              const TowerManager& kTowers) const;

    int m_iLastTurnCheck = -mk_iFramesBetweenTurnChecks;
};

// Distance from the slot to the nearest waypoint of its ring (infinity without any).
float SlotDistanceToPath(const Slot& kSlot);

}  // namespace duskmere
