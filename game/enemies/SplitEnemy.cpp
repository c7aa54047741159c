/*
 * Runs a boss that bursts into two parts on death, level after level, until the last level dies in
 * the ordinary way. Die starts SplitRoutine, which lifts the old body, asks the enemy manager for
 * two parts with the next level and their node numbers, then reports its own death and removes
 * itself. For a part, Spawn uses level and node to set scale, life and landing place, and
 * FallRoutine drops it there. Fly moves the body in both directions.
 */
#include "game/enemies/SplitEnemy.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/EnemyData.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/EnemyRoutes.h"

namespace duskmere {

namespace {
// Where node iID lands: the board's record, or null when the board has none for it.
const EnemyRoutes::Landing* LandingOf(engine::Engine& kEngine, int iID) {
    const EnemyRoutes* kRoutes = kEngine.Scenes().FindFirst<EnemyRoutes>(true);
    // The node number is the index into the list, so seven records serve nodes 0 to 6.
    if (!kRoutes || iID < 0 || iID >= static_cast<int>(kRoutes->m_akSplitLandings.size())) return nullptr;
    return &kRoutes->m_akSplitLandings[static_cast<std::size_t>(iID)];
}

// Levels past the end reuse the last entry: with {1, 0.7} level 3 gives 0.7. An empty list gives
// the fallback.
template <class T>
T ByLevel(const std::vector<T>& a, int iLevel, T fallback) {
    if (a.empty()) return fallback;
    return a[static_cast<std::size_t>(std::clamp(iLevel, 0, static_cast<int>(a.size()) - 1))];
}

// Used for both the rise of the old body and the drop of a new part.
constexpr float kFlightHeight = 1.5f;
}  // namespace

void SplitEnemy::OnCreate() {
    BaseEnemy::OnCreate();
    for (auto* k : {&m_kVFXGround, &m_kVFXBall, &m_kVFXSmoke})
        if (engine::ParticleSystem* p = k->Get()) p->GetGameObject()->SetActive(false);
}

void SplitEnemy::OnDisable() {
    BaseEnemy::OnDisable();
    m_iCurrentSplit = 0;
    m_iSplitID = 0;
    m_bFalling = false;
}

// The level and node number must be set before this call: the level tells a whole boss (0) from a
// part and picks its scale, the node picks its landing place.
void SplitEnemy::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    const float fScale = ByLevel(m_afSplitScales, m_iCurrentSplit, 1.0f);
    GetTransform()->SetLocalScale({fScale, fScale, 1});
    m_bFalling = false;
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    if (m_iCurrentSplit <= 0 || atPathToFollow.empty()) return;

    // A part: onto its landing place on its ring, which it turns with from now on.
    const duskmere::CirclesManager* kCircles = CirclesManager();
    const int iRings = kCircles ? EnemyLinks::RingCount(*kCircles) : 0;
    const EnemyRoutes::Landing* kLanding = LandingOf(GetEngine(), m_iSplitID);
    // Without a landing record the last ring is used, and on it the element closest to the current
    // position.
    const int iRing = kLanding ? kLanding->iRing : iRings - 1;
    Circle* kRing = kCircles ? EnemyLinks::Ring(*kCircles, iRing) : nullptr;
    SetCurrentCircle(kRing);
    PathElement* kElement = nullptr;
    if (kRing)
        kElement = kLanding ? EnemyLinks::ElementAt(*kRing, kLanding->iPath)
                            : EnemyLinks::CloserElement(*kRing, GetTransform()->Position());
    if (kElement) GetTransform()->SetParent(EnemyLinks::HolderOf(*kElement), true);

    const int iLast = static_cast<int>(atPathToFollow.size()) - 1;
    // On a path of four points, landing point 1 makes 2 the next target, while landing point 3
    // keeps 3 as the target because there is none beyond it.
    const int iPoint = std::clamp(kLanding ? kLanding->iPoint : 0, 0, iLast);
    SetTargetPathID(std::min(iPoint + 1, iLast));
    if (engine::Transform* t = atPathToFollow[static_cast<std::size_t>(iPoint)].Get())
        GetTransform()->SetPosition(t->Position());
    // Set after the base spawn so that the part's own life is the one that stays; without a list
    // of lives the enemy record's value applies.
    const float fLife = ByLevel(m_afSplitLives, m_iCurrentSplit, EnemyData().Life());
    SetLife(fLife);
    SetMaxLife(fLife);
    SetDistanceToCenter(ComputeCenterDistance());
    // Comes last because the routine takes the current position as the landing spot.
    StartRoutine(FallRoutine());
}

void SplitEnemy::Die() {
    // With m_iSplits at 3, levels 0, 1 and 2 burst and level 3 dies here.
    if (m_iCurrentSplit >= m_iSplits) {
        BaseEnemy::Die();
        return;
    }
    SetIsDead(true);
    if (engine::GameObject* bar = m_oLifeBar.Get()) bar->SetActive(false);
    // Must come before the start of SplitRoutine, which it would otherwise stop as well. It also
    // ends a fall still under way, which would go on moving the body and clear the dead flag.
    StopAllRoutines();
    StartRoutine(SplitRoutine());
}

engine::Routine SplitEnemy::Fly(engine::Vector3 vFrom, engine::Vector3 vTo, const engine::AnimationCurve& crv) {
    const float fDuration = crv.Duration();
    float t = 0;
    while (t <= fDuration) {
        // The curve's value is the fraction of the way covered. A curve without length puts the
        // body at the target at once.
        const float f = fDuration > 0 ? crv.Evaluate(t) : 1.0f;
        GetTransform()->SetPosition(vFrom + (vTo - vFrom) * f);
        co_await engine::NextFrame();
        while (MatchPaused()) co_await engine::NextFrame();
        // Added only once a pause is over, so the flight does not advance during it.
        t += GetEngine().Time().DeltaTime();
    }
    // The last step usually jumps past the end: with a duration of 0.5, going from 0.49 to 0.51
    // leaves the loop short of the target.
    GetTransform()->SetPosition(vTo);
}

engine::Routine SplitEnemy::SplitRoutine() {
    // Off the ring, so that its turning does not carry the body along during the flight.
    GetTransform()->SetParent(nullptr, true);
    EnemyLinks::PlayLooping(m_kVFXBall.Get());
    PlaySFXAt(m_kSFXExplode, GetTransform()->Position());
    co_await PlayOnceAndWait(m_kAnimSplit);

    EnemyLinks::PlayDetachedAndDisable(m_kVFXSmoke.Get(), GetTransform());
    const engine::Vector3 vStart = GetTransform()->Position();
    co_await Fly(vStart, vStart + engine::Vector3{0, kFlightHeight, 0}, m_crvFlyUp);

    duskmere::EnemyManager* kManager = EnemyManager();
    const duskmere::CirclesManager* kCircles = CirclesManager();
    const int iRings = kCircles ? EnemyLinks::RingCount(*kCircles) : 0;
    for (int i = 1; i <= 2 && kManager; ++i) {
        const int iChild = ChildNode(m_iSplitID, i);
        engine::Log::Message("Splitting {0}-{1} in {2}-{3}", m_iSplitID, m_iCurrentSplit, iChild, m_iCurrentSplit + 1);
        const EnemyRoutes::Landing* kLanding = LandingOf(GetEngine(), iChild);
        if (!kLanding)
            engine::Log::Error("SplitEnemy - SplitRoutine(). The board has no landing place for part {}; it lands on the outer ring",
                               iChild);
        // With a landing record this picks the same ring and path as the part's own Spawn will.
        Circle* kRing = kCircles ? EnemyLinks::Ring(*kCircles, kLanding ? kLanding->iRing : iRings - 1) : nullptr;
        PathElement* kElement = nullptr;
        if (kRing)
            kElement = kLanding ? EnemyLinks::ElementAt(*kRing, kLanding->iPath)
                                : EnemyLinks::CloserElement(*kRing, GetTransform()->Position());
        // Only this part is lost; the loop still tries the other one.
        if (!kElement) {
            engine::Log::Error("SplitEnemy - SplitRoutine(). There is no path for part {}", iChild);
            continue;
        }
        kManager->SpawnSplitBoss(m_iCurrentSplit + 1, iChild, EnemyLinks::MainPathOf(*kElement));
    }

    if (engine::ParticleSystem* p = m_kVFXBall.Get()) EnemyLinks::StopAndDisableAtDeath(*p, 1.0f);
    GetTransform()->SetLocalScale(engine::Vector3::One());
    InvokeDeathCallback();
    // Paying may have ended the match, which parks every enemy at once.
    if (GetGameObject()->ActiveInHierarchy()) RemoveEnemy();
}

engine::Routine SplitEnemy::FallRoutine() {
    m_bFalling = true;
    SetIsDead(true);
    // Read before Fly lifts the body to its starting height, since this is where it has to come
    // down.
    const engine::Vector3 vEnd = GetTransform()->Position();
    co_await Fly(vEnd + engine::Vector3{0, kFlightHeight, 0}, vEnd, m_crvFlyDown);
    PlaySFXAt(m_kSFXLand, GetTransform()->Position());
    EnemyLinks::PlayDetachedAndDisable(m_kVFXGround.Get(), GetTransform());
    SetIsDead(false);
    m_bFalling = false;
}

void SplitEnemy::PauseVFX() {
    BaseEnemy::PauseVFX();
    EnemyLinks::PauseEffects({m_kVFXGround.Get(), m_kVFXBall.Get(), m_kVFXSmoke.Get()});
}

void SplitEnemy::ResumeVFX() {
    BaseEnemy::ResumeVFX();
    EnemyLinks::ResumeEffects({m_kVFXGround.Get(), m_kVFXBall.Get(), m_kVFXSmoke.Get()});
}

}  // namespace duskmere
