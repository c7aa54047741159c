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
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerManager.h"
#include "game/waves/SpawnManager.h"
#include "game/waves/SpawnPoint.h"

namespace duskmere {
namespace {

// A positive angle of the route model is counter-clockwise on screen (x right, y up).
constexpr eRotationDirection mk_eCounterClockwiseOnScreen = eRotationDirection::CounterClockwise;
constexpr eRotationDirection mk_eClockwiseOnScreen = eRotationDirection::Clockwise;

bool IsOpen(const Slot* kSlot) { return kSlot && !kSlot->Tower() && kSlot->GetGameObject()->ActiveInHierarchy(); }

// (x, y) of p turned by fDegrees (counter-clockwise, y up) about c in the screen plane.
engine::Vector3 TurnAbout(engine::Vector3 p, engine::Vector3 c, float fDegrees) {
    if (fDegrees == 0) return p;
    const float r = fDegrees * 3.14159265358979f / 180.0f;
    const float s = std::sin(r), k = std::cos(r);
    const float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * k - y * s, c.y + x * s + y * k, p.z};
}

float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

float ExtraAngle(const std::vector<float>& afExtra, int iRing) {
    return iRing >= 1 && iRing <= static_cast<int>(afExtra.size()) ? afExtra[static_cast<std::size_t>(iRing - 1)] : 0.0f;
}

// Where a slot's tower would stand with the rings turned by afExtra.
engine::Vector3 TurnedSlotPosition(const Slot& kSlot, const std::vector<float>& afExtra) {
    const SlotsManager* slots = kSlot.GetSlotsManager();
    const Circle* circle = slots ? slots->Circle() : nullptr;
    if (!circle) return SlotPosition(kSlot);
    return TurnAbout(SlotPosition(kSlot), circle->GetTransform()->Position(), ExtraAngle(afExtra, circle->CircleIndex()));
}

void Positions(const PathElement::TransformList& atList, engine::Vector3 vCentre, float fDegrees,
               std::vector<engine::Vector3>& avOut) {
    avOut.clear();
    for (const auto& ref : atList)
        if (const engine::Transform* t = ref.Get()) avOut.push_back(TurnAbout(t->Position(), vCentre, fDegrees));
}

void Sample(std::vector<RouteSample>& akOut, engine::Vector3 vFrom, const std::vector<engine::Vector3>& avPoints,
            float fWeight) {
    engine::Vector3 at = vFrom;
    for (const engine::Vector3& next : avPoints) {
        const float length = PlaneDistance(at, next);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / mk_fRouteStep)));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            akOut.push_back({{at.x + (next.x - at.x) * t, at.y + (next.y - at.y) * t, at.z}, fWeight * length / steps});
        }
        at = next;
    }
}

}  // namespace

engine::Vector3 SlotPosition(const Slot& kSlot) {
    const engine::Transform* t = kSlot.Anchor() ? kSlot.Anchor() : kSlot.GetTransform();
    return t->Position();
}

std::vector<RouteSample> EnemyRoute(const GameplayManager& kMatch, const std::vector<float>& afExtraDegrees) {
    std::vector<RouteSample> route;
    RouteScratch scratch;
    EnemyRoute(kMatch, afExtraDegrees, route, scratch);
    return route;
}

void EnemyRoute(const GameplayManager& kMatch, const std::vector<float>& afExtraDegrees, std::vector<RouteSample>& route,
                RouteScratch& kScratch) {
    route.clear();
    const CirclesManager* circles = kMatch.CirclesManager();
    const SpawnManager* spawner = kMatch.SpawnManager();
    if (!circles || !spawner) return;
    // How often each spawn point is used decides how much its route counts (by point id).
    auto& uses = kScratch.aUses;
    uses.clear();
    int total = 0;
    for (const auto& wave : kMatch.LevelData().Waves())
        for (const auto& spawn : wave.Spawns()) {
            auto it = std::find_if(uses.begin(), uses.end(), [&](const auto& u) { return u.first == spawn.Point(); });
            if (it == uses.end()) uses.push_back({spawn.Point(), 1});
            else ++it->second;
            ++total;
        }
    std::sort(uses.begin(), uses.end());
    auto& lead = kScratch.avLead;
    auto& main = kScratch.avMain;
    auto& bestMain = kScratch.avBestMain;
    auto& bestAlt = kScratch.avBestAlt;
    for (const auto& [id, count] : uses) {
        const SpawnPoint* point = spawner->GetSpawnPoint(id);
        if (!point) continue;
        const float weight = static_cast<float>(count) / static_cast<float>(total);
        lead.clear();
        for (const auto& ref : point->Path())
            if (const engine::Transform* t = ref.Get()) lead.push_back(t->Position());
        engine::Vector3 at = lead.empty() ? point->GetTransform()->Position() : lead.back();
        if (!lead.empty()) Sample(route, lead.front(), lead, weight);
        for (int ring = circles->CircleCount(); ring >= 1; --ring) {
            const Circle* c = circles->GetCircle(ring);
            if (!c) continue;
            const engine::Vector3 centre = c->GetTransform()->Position();
            const float extra = ExtraAngle(afExtraDegrees, ring);
            // The element whose first main waypoint is nearest; the earlier wins a tie.
            bestMain.clear();
            bestAlt.clear();
            float bestDistance = std::numeric_limits<float>::infinity();
            for (const auto& ref : c->PathElements()) {
                const PathElement* e = ref.Get();
                if (!e) continue;
                Positions(e->Path(), centre, extra, main);
                if (main.empty()) continue;
                const float d = engine::Vector3::Distance(main.front(), at);
                if (d < bestDistance) {
                    bestDistance = d;
                    bestMain.swap(main);
                    Positions(e->Alternative(), centre, extra, bestAlt);
                }
            }
            if (bestMain.empty()) continue;
            const float share = bestAlt.empty() ? 1.0f : 0.5f;
            Sample(route, at, bestMain, weight * share);
            if (!bestAlt.empty()) Sample(route, at, bestAlt, weight * share);
            at = bestMain.back();
        }
    }
}

float RouteCoverage(const std::vector<RouteSample>& akRoute, engine::Vector3 vPosition, float fRange) {
    float covered = 0;
    for (const RouteSample& s : akRoute)
        if (PlaneDistance(s.vPosition, vPosition) < fRange) covered += s.fWeight;
    return covered;
}

void GreedyBot::Step(BotContext& kContext) {
    GameplayManager& match = kContext.kMatch;
    if (kContext.iFrame % mk_iFramesBetweenActions != 0) return;
    if (match.IsLoading()) return;
    MatchStoreManager* store = match.MatchStoreManager();
    TowerManager* towers = match.TowerManager();
    CirclesManager* circles = match.CirclesManager();
    if (!store || !towers || !circles || !towers->IsLoaded() || circles->IsAnyCircleRotating()) return;
    // A tutorial holds the match until its lesson is done: do what it teaches.
    if (DoTutorialLesson(kContext)) return;
    if (match.IsPaused()) return;

    // Room for every slot in the scratch lists, so a slot opening later does not grow them.
    if (m_akBest.capacity() < circles->AllSlots().size()) {
        m_akOpen.reserve(circles->AllSlots().size());
        m_akBest.reserve(circles->AllSlots().size());
    }
    // One action per decision, as one tap of a menu would be.
    if (TryBuild(kContext, *store, *towers, *circles)) return;
    bool anyOpen = false;
    for (const auto& ref : circles->AllSlots()) anyOpen = anyOpen || IsOpen(ref.Get());
    // Upgrades wait while a slot is open: building is what the coins are for first.
    if (!anyOpen && TryUpgrade(kContext, *store, *towers)) return;
    TryTurnRing(kContext, *towers, *circles);
}

void GreedyBot::KindsByPreference(BotContext& kContext, const MatchStoreManager& kStore, const TowerManager& kTowers) {
    const auto& imposed = kContext.kMatch.LevelData().Towers();
    std::vector<eTowerType>& kinds = m_aeKinds;
    kinds.assign(kStore.AvailableTowers().begin(), kStore.AvailableTowers().end());
    // Fewest placed first, a kind the level imposes counting half, so the build mixes kinds
    // and leans on the level's own.
    auto weight = [&](eTowerType e) {
        const bool isImposed = std::find(imposed.begin(), imposed.end(), e) != imposed.end();
        return kTowers.TowersOfType(e) * (isImposed ? 1 : 2);
    };
    // A stable insertion sort: a handful of kinds, and no buffer to take.
    for (std::size_t i = 1; i < kinds.size(); ++i)
        for (std::size_t j = i; j > 0 && weight(kinds[j]) < weight(kinds[j - 1]); --j) std::swap(kinds[j], kinds[j - 1]);
}

const std::vector<RouteSample>& GreedyBot::Route(BotContext& kContext, const std::vector<float>& afExtra) {
    EnemyRoute(kContext.kMatch, afExtra, m_akRoute, m_kRouteScratch);
    // Headroom for a route that grows as rings open, taken with the first one.
    if (!m_bRouteRoomTaken) {
        m_akRoute.reserve(2 * m_akRoute.size());
        m_bRouteRoomTaken = true;
    }
    return m_akRoute;
}

bool GreedyBot::TryBuild(BotContext& kContext, MatchStoreManager& kStore, TowerManager& kTowers,
                         CirclesManager& kCircles) {
    std::vector<Slot*>& open = m_akOpen;
    open.clear();
    for (const auto& ref : kCircles.AllSlots())
        if (IsOpen(ref.Get())) open.push_back(ref.Get());
    if (open.empty()) return false;

    // The build menu's checks: offered, affordable, and a tower left to place.
    eTowerType kind = eTowerType::INVALID;
    KindsByPreference(kContext, kStore, kTowers);
    for (eTowerType e : m_aeKinds) {
        if (kStore.IsTowerAvailable(e) && kStore.CanBuyTower(e) && kTowers.CanPlaceTower(e, open.front())) {
            kind = e;
            break;
        }
    }
    if (kind == eTowerType::INVALID) return false;

    // The open slots covering most of the route, equal ones in random order.
    m_afNoTurn.clear();
    const auto& route = Route(kContext, m_afNoTurn);
    const float range = TowerDataManager::GetTower(kind).Levels().front().ShootDistance();
    std::vector<Slot*>& best = m_akBest;
    best.clear();
    float bestCoverage = -1;
    for (Slot* slot : open) {
        const float c = RouteCoverage(route, SlotPosition(*slot), range);
        if (c > bestCoverage + 1e-4f) {
            bestCoverage = c;
            best.clear();
        }
        if (c >= bestCoverage - 1e-4f) best.push_back(slot);
    }
    Slot* slot = best[best.size() == 1 ? 0 : kContext.kEngine.Random().Range(0, static_cast<int>(best.size()))];
    if (!kTowers.CanPlaceTower(kind, slot) || !kStore.BuyTower(kind)) return false;
    kTowers.PlaceTower(kind, slot);
    return true;
}

bool GreedyBot::TryUpgrade(BotContext& kContext, MatchStoreManager& kStore, TowerManager& kTowers) {
    // The management menu offers upgrades only once the profile allows them.
    if (!DataManager::CanUpgradeTower()) return false;
    m_afNoTurn.clear();
    const auto& route = Route(kContext, m_afNoTurn);
    BaseTower* best = nullptr;
    float bestCoverage = 0;
    for (BaseTower* tower : kTowers.ActiveTowers()) {
        if (!tower || !tower->Slot() || !kStore.CanBuyTowerUpgrade(tower)) continue;
        const float c = RouteCoverage(route, SlotPosition(*tower->Slot()), tower->ShootDistance());
        // Lowest level first, then most of the route in range, then placed earlier.
        if (!best || tower->CurrentUpgrade() < best->CurrentUpgrade() ||
            (tower->CurrentUpgrade() == best->CurrentUpgrade() && c > bestCoverage + 1e-4f)) {
            best = tower;
            bestCoverage = c;
        }
    }
    if (!best || !kStore.BuyTowerUpgrade(best)) return false;
    kTowers.UpgradeTower(best);
    return true;
}

void GreedyBot::TryTurnRing(BotContext& kContext, TowerManager& kTowers, CirclesManager& kCircles) {
    if (!DataManager::CanTurnBattleground() || !kCircles.IsCheckingInput() || kCircles.CircleCount() < 2) return;
    // A turn decided is carried out to its end: its steps in between may score worse.
    if (m_iPlannedSteps != 0) {
        const int step = m_iPlannedSteps > 0 ? 1 : -1;
        m_iPlannedSteps -= step;
        kCircles.RotateCircleOneStep(m_iPlannedRing,
                                     step > 0 ? mk_eCounterClockwiseOnScreen : mk_eClockwiseOnScreen);
        return;
    }
    if (kContext.iFrame - m_iLastTurnCheck < mk_iFramesBetweenTurnChecks) return;
    m_iLastTurnCheck = kContext.iFrame;
    // Only between waves: a turn mid-wave would reroute enemies already walking.
    if (const EnemyManager* enemies = kContext.kMatch.EnemyManager(); enemies && !enemies->ActiveEnemies().empty())
        return;
    if (kTowers.ActiveTowers().empty()) return;

    // The route in range of the towers, summed over the towers, with the rings turned.
    auto score = [&](const std::vector<float>& afExtra) {
        const auto& route = Route(kContext, afExtra);
        float covered = 0;
        for (const BaseTower* tower : kTowers.ActiveTowers())
            if (tower && tower->Slot())
                covered += RouteCoverage(route, TurnedSlotPosition(*tower->Slot(), afExtra), tower->ShootDistance());
        return covered;
    };
    const std::size_t rings = static_cast<std::size_t>(kCircles.CircleCount());
    m_afExtra.assign(rings, 0.0f);
    const float now = score(m_afExtra);
    // The single ring turn that gains most, nearer turns first on equal gains.
    int bestRing = 0, bestStep = 0;
    // A turn reroutes the enemies: only a clear gain (a quarter more) is worth it.
    float bestScore = now * 1.25f + 1e-3f;
    for (int ring = 1; ring <= kCircles.CircleCount(); ++ring) {
        const Circle* circle = kCircles.GetCircle(ring);
        if (!circle || circle->m_fSnapAngle <= 0) continue;
        const int steps = std::max(1, static_cast<int>(std::lround(360.0f / circle->m_fSnapAngle)));
        for (int k = 1; k <= steps / 2; ++k) {
            for (int sign : {1, -1}) {
                std::vector<float>& extra = m_afExtra;
                extra.assign(rings, 0.0f);
                extra[static_cast<std::size_t>(ring - 1)] = static_cast<float>(sign * k) * circle->m_fSnapAngle;
                if (const float s = score(extra); s > bestScore) {
                    bestScore = s;
                    bestRing = ring;
                    bestStep = sign * k;
                }
            }
        }
    }
    if (bestStep == 0) return;
    m_iPlannedRing = bestRing;
    m_iPlannedSteps = bestStep;
    TryTurnRing(kContext, kTowers, kCircles);
}

}  // namespace duskmere
