#include "game/bots/GreedyBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"

namespace duskmere {
namespace {

engine::Vector3 SlotPosition(const Slot& kSlot) {
    const engine::Transform* t = kSlot.Anchor() ? kSlot.Anchor() : kSlot.GetTransform();
    return t->Position();
}

bool IsOpen(const Slot* kSlot) { return kSlot && !kSlot->Tower() && kSlot->GetGameObject()->ActiveInHierarchy(); }

template <class F>
void ForEachWaypoint(const Circle& kCircle, F&& f) {
    for (const auto& element : kCircle.PathElements()) {
        const PathElement* e = element.Get();
        if (!e) continue;
        for (const auto* list : {&e->Path(), &e->Alternative()})
            for (const auto& point : *list)
                if (const engine::Transform* t = point.Get()) f(t->Position());
    }
}

// (x, y) of p turned by fDegrees about c in the screen plane.
engine::Vector3 TurnAbout(engine::Vector3 p, engine::Vector3 c, float fDegrees) {
    const float r = fDegrees * 3.14159265358979f / 180.0f;
    const float s = std::sin(r), k = std::cos(r);
    const float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * k - y * s, c.y + x * s + y * k, p.z};
}

float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

float SlotDistanceToPath(const Slot& kSlot) {
    float best = std::numeric_limits<float>::infinity();
    const SlotsManager* slots = kSlot.GetSlotsManager();
    const Circle* circle = slots ? slots->Circle() : nullptr;
    if (!circle) return best;
    const engine::Vector3 p = SlotPosition(kSlot);
    ForEachWaypoint(*circle, [&](engine::Vector3 w) { best = std::min(best, PlaneDistance(p, w)); });
    return best;
}

void GreedyBot::Step(BotContext& kContext) {
    GameplayManager& match = kContext.kMatch;
    if (kContext.iFrame % mk_iFramesBetweenActions != 0) return;
    if (match.IsLoading() || match.IsPaused()) return;
    MatchStoreManager* store = match.MatchStoreManager();
    TowerManager* towers = match.TowerManager();
    CirclesManager* circles = match.CirclesManager();
    if (!store || !towers || !circles || !towers->IsLoaded() || circles->IsAnyCircleRotating()) return;

    // One action per decision, as one tap of a menu would be.
    if (TryBuild(kContext, *store, *towers, *circles)) return;
    bool anyOpen = false;
    for (const auto& ref : circles->AllSlots()) anyOpen = anyOpen || IsOpen(ref.Get());
    // Upgrades wait while a slot is open: building is what the coins are for first.
    if (!anyOpen && TryUpgrade(*store, *towers)) return;
    TryTurnRing(kContext, *towers, *circles);
}

std::vector<eTowerType> GreedyBot::KindsByPreference(BotContext& kContext, const MatchStoreManager& kStore,
                                                     const TowerManager& kTowers) const {
    const auto& imposed = kContext.kMatch.LevelData().Towers();
    std::vector<eTowerType> kinds = kStore.AvailableTowers();
    // Fewest placed first, a kind the level imposes counting half, so the build mixes kinds
    // and leans on the level's own.
    auto weight = [&](eTowerType e) {
        const bool isImposed = std::find(imposed.begin(), imposed.end(), e) != imposed.end();
        return kTowers.TowersOfType(e) * (isImposed ? 1 : 2);
    };
    std::stable_sort(kinds.begin(), kinds.end(), [&](eTowerType a, eTowerType b) { return weight(a) < weight(b); });
    return kinds;
}

bool GreedyBot::TryBuild(BotContext& kContext, MatchStoreManager& kStore, TowerManager& kTowers,
                         CirclesManager& kCircles) {
    // The open slots nearest to their paths, equal ones in random order.
    std::vector<Slot*> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : kCircles.AllSlots()) {
        Slot* slot = ref.Get();
        if (!IsOpen(slot)) continue;
        const float d = SlotDistanceToPath(*slot);
        if (d < bestDistance - 1e-4f) {
            bestDistance = d;
            best.clear();
        }
        if (d <= bestDistance + 1e-4f) best.push_back(slot);
    }
    if (best.empty()) return false;
    Slot* slot = best[best.size() == 1 ? 0 : kContext.kEngine.Random().Range(0, static_cast<int>(best.size()))];

    for (eTowerType kind : KindsByPreference(kContext, kStore, kTowers)) {
        // The build menu's checks: offered, affordable, and a tower left to place.
        if (!kStore.IsTowerAvailable(kind) || !kStore.CanBuyTower(kind) || !kTowers.CanPlaceTower(kind, slot)) continue;
        if (!kStore.BuyTower(kind)) continue;
        kTowers.PlaceTower(kind, slot);
        return true;
    }
    return false;
}

bool GreedyBot::TryUpgrade(MatchStoreManager& kStore, TowerManager& kTowers) {
    // The management menu offers upgrades only once the profile allows them.
    if (!DataManager::CanUpgradeTower()) return false;
    BaseTower* best = nullptr;
    float bestDistance = 0;
    for (BaseTower* tower : kTowers.ActiveTowers()) {
        if (!tower || !kStore.CanBuyTowerUpgrade(tower)) continue;
        const float d = tower->Slot() ? SlotDistanceToPath(*tower->Slot()) : std::numeric_limits<float>::infinity();
        // Lowest level first, then nearest to the path, then placed earlier.
        if (!best || tower->CurrentUpgrade() < best->CurrentUpgrade() ||
            (tower->CurrentUpgrade() == best->CurrentUpgrade() && d < bestDistance - 1e-4f)) {
            best = tower;
            bestDistance = d;
        }
    }
    if (!best || !kStore.BuyTowerUpgrade(best)) return false;
    kTowers.UpgradeTower(best);
    return true;
}

void GreedyBot::TryTurnRing(BotContext& kContext, TowerManager& kTowers, CirclesManager& kCircles) {
    if (!DataManager::CanTurnBattleground() || !kCircles.IsCheckingInput() || kCircles.CircleCount() < 2) return;
    if (kContext.iFrame - m_iLastTurnCheck < mk_iFramesBetweenTurnChecks) return;
    m_iLastTurnCheck = kContext.iFrame;
    // Only between waves: a turn mid-wave would reroute enemies already walking.
    if (const EnemyManager* enemies = kContext.kMatch.EnemyManager(); enemies && !enemies->ActiveEnemies().empty())
        return;
    if (kTowers.ActiveTowers().empty()) return;

    // Score = waypoints (of every ring) in range of a tower, summed over the towers, with ring
    // iRing turned by fDegrees: its towers and its waypoints turn together.
    auto score = [&](int iRing, float fDegrees) {
        const Circle* turned = kCircles.GetCircle(iRing);
        const engine::Vector3 centre = turned->GetTransform()->Position();
        std::vector<engine::Vector3> points;
        for (const auto& ref : kCircles.Circles()) {
            const Circle* c = ref.Get();
            if (!c) continue;
            const float a = c == turned ? fDegrees : 0.0f;
            ForEachWaypoint(*c, [&](engine::Vector3 w) { points.push_back(TurnAbout(w, centre, a)); });
        }
        int covered = 0;
        for (const BaseTower* tower : kTowers.ActiveTowers()) {
            const Slot* slot = tower ? tower->Slot() : nullptr;
            if (!slot) continue;
            const bool onTurned = slot->GetSlotsManager() && slot->GetSlotsManager()->Circle() == turned;
            const engine::Vector3 p = TurnAbout(SlotPosition(*slot), centre, onTurned ? fDegrees : 0.0f);
            for (const auto& w : points)
                if (PlaneDistance(p, w) < tower->ShootDistance()) ++covered;
        }
        return covered;
    };

    for (int ring = 1; ring <= kCircles.CircleCount(); ++ring) {
        Circle* circle = kCircles.GetCircle(ring);
        if (!circle || circle->m_fSnapAngle <= 0) continue;
        const int steps = std::max(1, static_cast<int>(std::lround(360.0f / circle->m_fSnapAngle)));
        const int now = score(ring, 0);
        int bestStep = 0, bestScore = now;
        for (int k = 1; k <= steps / 2; ++k) {
            for (int sign : {1, -1}) {
                const int s = score(ring, sign * k * circle->m_fSnapAngle);
                // Nearer turns win ties; a turn must gain something.
                if (s > bestScore) {
                    bestScore = s;
                    bestStep = sign * k;
                }
            }
        }
        if (bestStep == 0) continue;
        // A positive screen-plane angle is counter-clockwise (y up); one step per decision.
        kCircles.RotateCircleOneStep(ring, bestStep > 0 ? eRotationDirection::CounterClockwise
                                                         : eRotationDirection::Clockwise);
        return;
    }
}

}  // namespace duskmere
