#pragma once
// A bot that plays as a hasty player would through the tower menus: it builds on the open
// slot whose tower would cover most of the enemies' route whenever it can pay, upgrades once
// no slot is left to build on, and (once the profile lets rings turn) turns a ring between
// waves when that brings more of the route into its towers' range. It never touches coins or
// enemies: every action goes through the store, the tower manager and the rings manager,
// behind the same checks the menus make. Ties between equal slots are broken with the
// engine's random numbers, so a seed decides the whole match.

#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "game/bots/IBot.h"
#include "game/core/TowerType.h"

namespace duskmere {

class BaseTower;
class CirclesManager;
class GameplayManager;
class MatchStoreManager;
class Slot;
class TowerManager;

// The walk the enemies take with the rings at the given extra angles: from each spawn point
// the level uses, along its path, then on each ring (outer first) the path element whose
// first waypoint is nearest to where the enemy arrives, as the enemies choose. Sampled
// every mk_fStep world units; the alternative lists count half.
struct RouteSample {
    engine::Vector3 vPosition;
    float fWeight = 1;
};
constexpr float mk_fRouteStep = 0.1f;
// afExtraDegrees[i] turns ring i + 1 on top of its angle now (counter-clockwise on screen).
std::vector<RouteSample> EnemyRoute(const GameplayManager& kMatch, const std::vector<float>& afExtraDegrees = {});
// Working lists of EnemyRoute, kept by a caller that asks often.
struct RouteScratch {
    std::vector<std::pair<int, int>> aUses;  // spawn point id, spawns from it
    std::vector<engine::Vector3> avLead, avMain, avBestMain, avBestAlt;
};
// The same route written into akOut, reusing the scratch lists' storage.
void EnemyRoute(const GameplayManager& kMatch, const std::vector<float>& afExtraDegrees, std::vector<RouteSample>& akOut,
                RouteScratch& kScratch);
// The route's weight within fRange of vPosition.
float RouteCoverage(const std::vector<RouteSample>& akRoute, engine::Vector3 vPosition, float fRange);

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
    bool TryUpgrade(BotContext& kContext, MatchStoreManager& kStore, TowerManager& kTowers);
    void TryTurnRing(BotContext& kContext, TowerManager& kTowers, CirclesManager& kCircles);
    // The kinds to build, most wanted first, into m_aeKinds.
    void KindsByPreference(BotContext& kContext, const MatchStoreManager& kStore, const TowerManager& kTowers);
    const std::vector<RouteSample>& Route(BotContext& kContext, const std::vector<float>& afExtra);

    int m_iLastTurnCheck = -mk_iFramesBetweenTurnChecks;
    // A ring turn under way: the ring and the steps still to go (signed, + counter-clockwise).
    int m_iPlannedRing = 0;
    int m_iPlannedSteps = 0;
    // Working lists, kept so a decision does not allocate.
    RouteScratch m_kRouteScratch;
    std::vector<RouteSample> m_akRoute;
    bool m_bRouteRoomTaken = false;
    std::vector<Slot*> m_akOpen, m_akBest;
    std::vector<eTowerType> m_aeKinds;
    std::vector<float> m_afNoTurn, m_afExtra;
};

// World position a tower on the slot stands at.
engine::Vector3 SlotPosition(const Slot& kSlot);

}  // namespace duskmere
