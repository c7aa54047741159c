/*
 * Performs the one action a running tutorial waits for and turns a bot's name into a bot. The
 * lesson code asks the tutorial for its topic and slot, then acts through the store, tower and
 * ring managers instead of queued input. Each call does at most one build, upgrade or ring step,
 * so a lesson that can't go on yet is tried again on the caller's next call.
 */
#include "game/bots/IBot.h"

#include "engine/core/Engine.h"
#include "game/bots/GreedyBot.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"
#include "game/ui/match/Tutorials.h"

namespace duskmere {

bool DoTutorialLesson(BotContext& kContext) {
    if (!kContext.kTutorial) kContext.kTutorial = kContext.kEngine.Scenes().FindFirst<TutorialManager>();
    TutorialManager* tutorial = kContext.kTutorial.Get();
    if (!tutorial || !tutorial->IsTutorialActive()) return false;
    GameplayManager& match = kContext.kMatch;
    MatchStoreManager* store = match.MatchStoreManager();
    TowerManager* towers = match.TowerManager();
    CirclesManager* circles = match.CirclesManager();
    // True means a lesson holds the match, not that anything was done.
    if (!store || !towers || !circles) return true;
    Slot* slot = tutorial->TaughtSlot();
    switch (tutorial->ActiveTutorial()) {
        case eTutorial::PlaceTower:
        case eTutorial::UpgradeTower: {
            if (!slot) return true;
            // An upgrade lesson on an empty slot builds first and upgrades on a later call.
            auto* tower = dynamic_cast<BaseTower*>(slot->Tower());
            if (!tower) {
                for (eTowerType e : store->AvailableTowers())
                    if (towers->CanPlaceTower(e, slot) && store->BuyTower(e)) {
                        towers->PlaceTower(e, slot);
                        break;
                    }
            } else if (tutorial->ActiveTutorial() == eTutorial::UpgradeTower && store->BuyTowerUpgrade(tower)) {
                towers->UpgradeTower(tower);
            }
            return true;
        }
        case eTutorial::TurnBattleground:
            // Ring numbers start at 1, so with three rings this turns ring 3.
            if (circles->CircleCount() > 0 && !circles->IsAnyCircleRotating())
                circles->RotateCircleOneStep(circles->CircleCount(), eRotationDirection::Clockwise);
            return true;
        default: return true;
    }
}

std::unique_ptr<IBot> MakeBot(std::string_view sName) {
    if (sName == "idle") return std::make_unique<IdleBot>();
    if (sName == "greedy") return std::make_unique<GreedyBot>();
    return nullptr;
}

std::vector<std::string_view> BotNames() { return {"idle", "greedy"}; }

}  // namespace duskmere
