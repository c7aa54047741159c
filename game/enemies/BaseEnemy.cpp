/*
 * Walks an enemy along waypoint paths from ring to ring towards the centre, and handles its
 * damage, timed status effects, death and removal. Init and OnCreate supply the managers, record
 * and visuals; Spawn then resets the copy for a new life. OnFrame drives Move, and running out of
 * waypoints leads through FindNewPath to another ring or to CenterReached. Hit leads to Die, and
 * both endings fade the sprite before RemoveEnemy deactivates the object, unless the end of the
 * match has already parked it. Status routines share the duration and factor fields that movement
 * and damage read.
 */
#include "game/enemies/BaseEnemy.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EnemyData.h"
#include "game/core/IGameplayManager.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"

namespace duskmere {

namespace {
// A function-local static, so the reference EnemyData() hands out before OnCreate has found a
// record stays valid.
const EnemyData& NoData() {
    static const EnemyData kNone;
    return kNone;
}
}  // namespace

// ---------------------------------------------------------------- set-up

// Room for the longest waypoint list from the start, so neither waking a pooled copy nor taking
// a path mid-match allocates.
BaseEnemy::BaseEnemy() { m_atPath.reserve(mk_iPathCapacity); }

// Accepts a null controller: both managers then start out null, and the code that uses them checks
// for that. The callbacks are shared handles that may be empty, or hold an empty function, so both
// levels are tested before a call.
void BaseEnemy::Init(IGameplayManager* kGameplayManager, SharedCallback kDeathCallback, SharedCallback kRemoveCallback) {
    m_kGameplayManager = kGameplayManager;
    m_kEnemyManager = kGameplayManager ? kGameplayManager->EnemyManager() : nullptr;
    m_kCirclesManager = kGameplayManager ? kGameplayManager->CirclesManager() : nullptr;
    // For scenes that do not link the enemy manager to the controller: the pool parents its
    // copies under it.
    if (!m_kEnemyManager) m_kEnemyManager = GetGameObject()->GetComponentInParent<duskmere::EnemyManager>(true);

    m_kDeathCallback = std::move(kDeathCallback);
    m_kRemoveCallback = std::move(kRemoveCallback);
}

void BaseEnemy::OnCreate() {
    m_kEnemyData = &EnemyDataManager::GetEnemy(m_eEnemyType);

    // Each instance keeps its own effect visuals: a visual shared with another object is
    // copied, one built for this instance is only moved into place.
    engine::Transform* tSelf = GetTransform();
    engine::Transform* tHit = m_tHitTarget.Get() ? m_tHitTarget.Get() : tSelf;
    auto own = [&](engine::Ref<engine::ParticleSystem>& kVFX, engine::Transform* tParent) {
        engine::ParticleSystem* p = kVFX.Get();
        if (!p) return;
        engine::GameObject* oVFX = p->GetGameObject();
        if (!oVFX->GetTransform()->IsChildOf(*tSelf)) {
            // The reference is pointed at the copy, so this enemy never plays or stops the shared
            // original. If copying fails it becomes null, and the status code then runs without
            // that visual.
            engine::GameObject* oCopy = GetEngine().Instantiate(*oVFX, tParent, false);
            p = oCopy ? oCopy->GetComponent<engine::ParticleSystem>() : nullptr;
            kVFX = p;
            if (!p) {
                engine::Log::Warning("BaseEnemy - OnCreate(). Can't copy an effect visual of {}", ToString(m_eEnemyType));
                return;
            }
            oVFX = oCopy;
        } else if (oVFX->GetTransform()->Parent() != tParent) {
            oVFX->GetTransform()->SetParent(tParent, false);
        }
        // Visuals wait inactive until PlayStatusVFX switches them on.
        oVFX->SetActive(false);
    };
    // The slow-down visual sits on the enemy's root; the other three follow the hit target, which
    // falls back to the root when none is set.
    own(m_kVFXFrozen, tHit);
    own(m_kVFXSlowDown, tSelf);
    own(m_kVFXSpeedUp, tHit);
    own(m_kVFXShield, tHit);
}

// Lets the manager drop its record of this enemy before the pointer goes stale.
void BaseEnemy::OnDestroy() {
    if (duskmere::EnemyManager* kManager = m_kEnemyManager.Get()) kManager->Forget(this);
}

const duskmere::EnemyData& BaseEnemy::EnemyData() const { return m_kEnemyData ? *m_kEnemyData : NoData(); }

float BaseEnemy::Barrier() const { return EnemyData().Barrier(); }

engine::Transform* BaseEnemy::HitTarget() const {
    engine::Transform* t = m_tHitTarget.Get();
    return t ? t : GetTransform();
}

void BaseEnemy::SetCurrentCircle(Circle* kCircle) { m_kCurrentCircle = kCircle; }

void BaseEnemy::SetPath(const WaypointPath& atPath) {
    m_atPath = atPath;  // keeps the capacity already reserved
    m_bHasPath = true;
}

void BaseEnemy::ClearPath() {
    m_atPath.clear();
    m_bHasPath = false;
}

// Without a controller the match counts as running, so enemies still move and their timers still
// run.
bool BaseEnemy::MatchPaused() const {
    const IGameplayManager* gm = m_kGameplayManager.Get();
    return gm && gm->IsPaused();
}

// ---------------------------------------------------------------- spawn and walk

void BaseEnemy::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    // Also restores the alpha that the fade of a previous life took down to 0.
    if (engine::SpriteRenderer* sr = m_kSpriteRenderer.Get()) sr->SetColor(engine::Color::White());
    GetGameObject()->SetActive(true);

    m_kCurrentCircle = kCircle;
    m_fLastHitEvent = -1;
    GetTransform()->SetParent(kCircle ? EnemyLinks::TransformOf(*kCircle) : nullptr, true);

    if (engine::GameObject* bar = m_oLifeBar.Get()) bar->SetActive(true);
    m_bIsDead = false;

    // Die stops the status routines without running their reset callbacks, so values from an
    // earlier life can still be here. They must be cleared before the enemy walks or takes damage
    // again.
    ResetSlowDown();
    ResetShield();
    ResetSpeedUp();
    ResetFreeze();

    m_fSpeed = EnemyData().Speed();
    m_fLife = m_fMaxLife = EnemyData().Life();
    SetLifeFill(1);

    const int iCount = static_cast<int>(atPathToFollow.size());
    if (iCount == 0) {
        engine::Log::Warning("BaseEnemy - Spawn(). {} was given an empty path", ToString(m_eEnemyType));
        ClearPath();
        m_iTargetPathID = 0;
    } else {
        SetPath(atPathToFollow);
        iPathPosition = std::clamp(iPathPosition, 0, iCount - 1);
        // The enemy stands on the given waypoint and heads for the one after it. With 5 waypoints,
        // position 2 targets 3; position 9 is clamped to 4 and the target stays 4, the last valid
        // index.
        m_iTargetPathID = std::min(iPathPosition + 1, iCount - 1);
        if (engine::Transform* t = m_atPath[static_cast<std::size_t>(iPathPosition)].Get())
            GetTransform()->SetPosition(t->Position());
    }
    // Needs the path, target index and position set above, as it measures from all three.
    m_fDistanceToCenter = ComputeCenterDistance();

    ResumeAnimationPlayer();
    PlayLoop(m_kAnimWalk);
    m_iFeedbackCoins = 0;
}

void BaseEnemy::OnFrame() {
    if (!m_bIsDead && !MatchPaused() && !IsFrozen()) {
        Move();
        m_fDistanceToCenter = ComputeCenterDistance();
    }
    // Runs even while paused, frozen or dead, so the sprite's facing keeps up when its waypoints
    // move under it.
    ComputeDirection();
}

// The target index must be in range; Move and ComputeDirection check it first. A waypoint that no
// longer exists is replaced by the enemy's own position, so only the random offset remains to be
// walked.
engine::Vector3 BaseEnemy::TargetPoint() const {
    const engine::Transform* t = m_atPath[static_cast<std::size_t>(m_iTargetPathID)].Get();
    return (t ? t->Position() : GetTransform()->Position()) + m_vPathTargetError;
}

void BaseEnemy::Move() {
    if (!m_bHasPath || m_iTargetPathID < 0 || m_iTargetPathID >= static_cast<int>(m_atPath.size())) return;
    engine::Transform* tSelf = GetTransform();
    const engine::Vector3 vTarget = TargetPoint();
    const engine::Vector3 vPos = tSelf->Position();
    const engine::Vector3 vOffset = vTarget - vPos;
    const float fRemaining = vOffset.Magnitude();
    m_vDirection = vOffset.Normalized();
    const float fStep = StepLength();
    // A step that would reach or pass the waypoint lands exactly on it, and the rest of the step
    // is dropped: with 0.03 left and a step of 0.05, the spare 0.02 is lost. This prevents
    // overshooting and turning back.
    if (fRemaining > fStep) {
        tSelf->SetPosition(vPos + m_vDirection * fStep);
        return;
    }
    tSelf->SetPosition(vTarget);
    // Draws the offset for the waypoint that becomes the target next; the one just reached keeps
    // the offset it was approached with.
    ComputePathTargetError();
    ++m_iTargetPathID;
    if (m_iTargetPathID >= static_cast<int>(m_atPath.size())) FindNewPath();
}

float BaseEnemy::StepLength() const {
    return GetEngine().Time().DeltaTime() * m_fSpeed * m_fSlowdownFactor * m_fSpeedUpFactor;
}

// Takes the ring found at the enemy's position as both its current ring and its transform parent.
// When there is none, the old ring and parent stay.
void BaseEnemy::AttachToRingUnder() {
    const duskmere::CirclesManager* kCircles = m_kCirclesManager.Get();
    Circle* kRing = kCircles ? kCircles->GetCircleByPosition(GetTransform()->Position()) : nullptr;
    if (!kRing) return;
    m_kCurrentCircle = kRing;
    GetTransform()->SetParent(EnemyLinks::TransformOf(*kRing), true);
}

// Picks a random shift of up to MaxOffset on each axis, so enemies sharing a path don't all tread
// the same line. Without a manager the shift is zero.
void BaseEnemy::ComputePathTargetError() {
    const duskmere::EnemyManager* kManager = m_kEnemyManager.Get();
    const float fMax = kManager ? kManager->MaxOffset() : 0.0f;
    engine::Random& rnd = GetEngine().Random();
    const float x = rnd.Range(-fMax, fMax);
    const float y = rnd.Range(-fMax, fMax);
    m_vPathTargetError = {x, y, 0};
}

void BaseEnemy::FindNewPath() {
    // Clearing first means that each early return below leaves the enemy without a path. Move then
    // does nothing, and since only Move calls this method here, the search is not repeated every
    // frame.
    ClearPath();
    m_iTargetPathID = 0;

    if (!m_kCirclesManager) {
        // The board scene may have come after Init.
        const IGameplayManager* gm = m_kGameplayManager.Get();
        m_kCirclesManager = gm && gm->CirclesManager() ? gm->CirclesManager()
                                                       : GetEngine().Scenes().FindFirst<duskmere::CirclesManager>(true);
    }
    const duskmere::CirclesManager* kCircles = m_kCirclesManager.Get();
    const int iRings = kCircles ? EnemyLinks::RingCount(*kCircles) : 0;
    if (iRings == 0) {
        engine::Log::Error("BaseEnemy - FindNewPath(). There are no rings to walk");
        return;
    }
    Circle* kNext = nullptr;
    if (Circle* kCurrent = m_kCurrentCircle.Get()) {
        const int iIndex = EnemyLinks::IndexOf(*kCurrent);
        // An index of 0 or 1 ends the walk at the centre. Otherwise 2 is taken off for the lookup,
        // so index 3 leads to Ring 1 and index 2 to Ring 0.
        if (iIndex <= 1) {
            CenterReached();
            return;
        }
        kNext = EnemyLinks::Ring(*kCircles, iIndex - 2);
    } else {
        kNext = EnemyLinks::Ring(*kCircles, iRings == 2 ? 1 : 0);
    }
    m_kCurrentCircle = kNext;
    if (!kNext) {
        engine::Log::Error("BaseEnemy - FindNewPath(). The next ring is missing");
        return;
    }
    // Fills m_atPath in place, reusing its storage. On failure m_bHasPath is still false from
    // ClearPath, so the enemy stands still.
    if (!EnemyLinks::TakeCloserPath(*kNext, *this, m_atPath)) return;
    m_bHasPath = !m_atPath.empty();
}

void BaseEnemy::ComputeDirection() {
    if (!m_bHasPath || m_iTargetPathID < 0 || m_iTargetPathID >= static_cast<int>(m_atPath.size())) return;
    m_vDirection = (TargetPoint() - GetTransform()->Position()).Normalized();
    if (engine::SpriteRenderer* sr = m_kSpriteRenderer.Get()) sr->SetFlipX(m_vDirection.x < 0);
}

// Adds the way to the target waypoint, the remaining path segments, a flat extra that depends on
// the ring, and the straight line from the path's end to the centre. With 2 to the target, 3 along
// the path, ring index 2 and 4 to the centre, the result is 2 + 3 + 50 + 4 = 59. Random offsets
// are left out, and a missing waypoint counts as the enemy's own position.
float BaseEnemy::ComputeCenterDistance() {
    const engine::Vector3 vPos = GetTransform()->Position();
    float d = 0;
    engine::Vector3 vEnd = vPos;
    const int iCount = static_cast<int>(m_atPath.size());
    if (m_bHasPath && iCount > 0) {
        const int iFrom = std::clamp(m_iTargetPathID, 0, iCount - 1);
        auto at = [&](int i) {
            const engine::Transform* t = m_atPath[static_cast<std::size_t>(i)].Get();
            return t ? t->Position() : vPos;
        };
        engine::Vector3 vPrev = at(iFrom);
        d = engine::Vector3::Distance(vPos, vPrev);
        for (int i = iFrom + 1; i < iCount; ++i) {
            const engine::Vector3 v = at(i);
            d += engine::Vector3::Distance(vPrev, v);
            vPrev = v;
        }
        vEnd = vPrev;
    }
    const Circle* kCircle = m_kCurrentCircle.Get();
    if (!kCircle)
        d += 100;
    else if (EnemyLinks::IndexOf(*kCircle) == 2)
        d += 50;
    const IGameplayManager* gm = m_kGameplayManager.Get();
    const engine::Vector3 vCenter = gm ? gm->EnemyTarget() : engine::Vector3::Zero();
    return d + engine::Vector3::Distance(vEnd, vCenter);
}

// ---------------------------------------------------------------- hits, death, arrival

void BaseEnemy::Hit(float fDamage, bool bIgnoreBarrier, eTowerType) { Hit(fDamage, bIgnoreBarrier); }

// The tower or power-up kind plays no part in the arithmetic; both typed overloads end in the same
// calculation.
void BaseEnemy::Hit(float fDamage, bool bIgnoreBarrier, ePowerUpType) { Hit(fDamage, bIgnoreBarrier); }

void BaseEnemy::Hit(float fDamage, bool bIgnoreBarrier) {
    if (m_bIsDead) return;
    const float fArmour = bIgnoreBarrier ? 0.0f : Barrier();
    // The shield scales the damage before the barrier is subtracted: 10 damage with factor 0.5 and
    // barrier 2 takes 3 life. The floor at 0 keeps a strong barrier from healing the enemy.
    const float fTaken = std::max(m_fShieldFactor * fDamage - fArmour, 0.0f);
    m_fLife -= fTaken;
    // Only a hit that costs life and is survived is announced here; a fatal one goes through the
    // death callback instead.
    if (fTaken > 0 && m_fLife > 0) RaiseHitEvent();
    if (m_fLife <= 0) {
        m_fLife = 0;
        Die();
    }
    SetLifeFill(m_fMaxLife > 0 ? m_fLife / m_fMaxLife : 0.0f);
}

void BaseEnemy::RaiseHitEvent() {
    duskmere::EnemyManager* kManager = EnemyManager();
    IGameplayManager* kMatch = GameplayManager();
    if (!kManager || !kMatch) return;
    const float fNow = kMatch->GameTimer();
    // Limits announcements to one per interval for each enemy, which matters for damage applied
    // every frame. Spawn sets the stamp to -1, so the first hit of a life always passes.
    if (m_fLastHitEvent >= 0 && fNow - m_fLastHitEvent < duskmere::EnemyManager::kfHitEventInterval) return;
    m_fLastHitEvent = fNow;
    kManager->OnEnemyHit.Raise(this);
}

void BaseEnemy::Die() {
    // Set before the callback, so that any further Hit made from inside it returns at once and the
    // death is not reported twice.
    m_bIsDead = true;
    if (engine::GameObject* bar = m_oLifeBar.Get()) bar->SetActive(false);
    if (m_kDeathCallback && *m_kDeathCallback) (*m_kDeathCallback)(this);
    // Must come before the die clip and fade start, because the fade is itself a routine and would
    // be stopped too.
    StopAllRoutines();
    // Paying may have ended the match, which parks every enemy at once.
    if (!GetGameObject()->ActiveInHierarchy()) return;

    // A frozen enemy dies with its animation player paused. The die clip has to finish for the
    // fade and removal to follow, so the player must run again.
    if (IsAnimationPlayerPaused()) ResumeAnimationPlayer();
    PlayOnce(m_kAnimDie, [this] { FadeOut(m_fDeathFadeDuration, [this] { RemoveEnemy(); }); });
    m_iFeedbackCoins = EnemyData().MoneyGenerated();
    PlaySFXAt(m_kSFXDeath, GetTransform()->Position());
}

// Only notifies: the enemy is not marked dead, and no clip or fade starts.
void BaseEnemy::InvokeDeathCallback() {
    if (m_kDeathCallback && *m_kDeathCallback) (*m_kDeathCallback)(this);
}

// Ends the walk without the death callback, die clip or coins; the controller is told of the
// arrival instead. Marking the enemy dead makes later hits ignored during the fade.
void BaseEnemy::CenterReached() {
    m_kCurrentCircle = nullptr;
    if (IGameplayManager* gm = m_kGameplayManager.Get()) gm->EnemyReachedCenter(m_eEnemyType);
    // The arrival may have ended the match, which parks every enemy at once.
    if (GetGameObject()->ActiveInHierarchy()) FadeOut(m_fDeathFadeDuration, [this] { RemoveEnemy(); });
    m_bIsDead = true;
    engine::Log::Debug("BaseEnemy : CenterReached()");
    PlayHaptic(m_eHapticCenterReached);
}

// The callback runs while the object is still active; deactivation comes last.
void BaseEnemy::RemoveEnemy() {
    if (m_kRemoveCallback && *m_kRemoveCallback) (*m_kRemoveCallback)(this);
    ResetSlowDown();
    GetGameObject()->SetActive(false);
}

void BaseEnemy::SetLifeFill(float fFill) {
    // The stored value is kept as given; only the bar's scale is limited to 0-1.
    m_fLifeFill = fFill;
    if (engine::Transform* t = m_tLifeFill.Get()) {
        engine::Vector3 s = t->LocalScale();
        t->SetLocalScale({std::clamp(fFill, 0.0f, 1.0f), s.y, s.z});
    }
}

// ---------------------------------------------------------------- pause of visuals

void BaseEnemy::Pause(eGameplayPauses ePause) {
    PauseAnimations(ePause);
    PauseVFX();
}

void BaseEnemy::Resume(eGameplayPauses ePause) {
    ResumeAnimations(ePause);
    ResumeVFX();
}

// While a ring turns, a living, unfrozen enemy on a ring switches to its idle loop. In the other
// cases the current clip is held on its frame.
void BaseEnemy::PauseAnimations(eGameplayPauses ePause) {
    if (!m_bIsDead && m_kCurrentCircle.Get() && !IsFrozen() && ePause == eGameplayPauses::Rotation)
        PlayLoop(m_kAnimIdle);
    else
        PauseAnimationPlayer();
}

void BaseEnemy::ResumeAnimations(eGameplayPauses ePause) {
    if (!m_bIsDead && m_kCurrentCircle.Get() && !IsFrozen() && ePause == eGameplayPauses::Rotation)
        PlayLoop(m_kAnimWalk);
    else
        ResumeAnimationPlayer();
}

void BaseEnemy::PauseVFX() {
    for (auto* k : {&m_kVFXFrozen, &m_kVFXSlowDown, &m_kVFXSpeedUp, &m_kVFXShield})
        if (engine::ParticleSystem* p = k->Get()) p->Pause();
}

void BaseEnemy::ResumeVFX() {
    // Restarts only the systems that were paused, so an effect that had already stopped does not
    // come back with the match.
    for (auto* k : {&m_kVFXFrozen, &m_kVFXSlowDown, &m_kVFXSpeedUp, &m_kVFXShield})
        if (engine::ParticleSystem* p = k->Get(); p && p->IsPaused()) p->Play();
}

// ---------------------------------------------------------------- status effects

bool BaseEnemy::GenericWaitCondition(float fTimeLeft) const {
    return fTimeLeft > 0 && GetGameObject()->ActiveInHierarchy();
}

// Tests the condition, then ticks, then waits a frame, so the first tick falls in the step where
// the routine begins. After a pause the condition is tested again before the next tick. The end
// callback also runs when the condition fails because the object was deactivated. The functions
// are taken by value so that they live in the coroutine's frame.
engine::Routine BaseEnemy::GenericWaitRoutine(std::function<bool()> kCondition, std::function<void()> kTickCallback,
                                              std::function<void()> kEndCallback) {
    for (;;) {
        if (!kCondition()) {
            if (kEndCallback) kEndCallback();
            co_return;
        }
        if (MatchPaused()) {
            // Frame loops rather than predicate waits: GCC 12 destroys a co_await operand's
            // captured state twice.
            while (MatchPaused()) co_await engine::NextFrame();
            continue;
        }
        if (kTickCallback) kTickCallback();
        co_await engine::NextFrame();
    }
}

// Waits a frame before taking off any time: 0.05 s at 0.02 s per frame ends after the third.
// Frames spent paused are not counted.
engine::Routine BaseEnemy::GenericWaitRoutine(float fDuration, std::function<void()> kEndCallback) {
    float fLeft = fDuration;
    while (fLeft > 0) {
        co_await engine::NextFrame();
        while (MatchPaused()) co_await engine::NextFrame();
        fLeft -= GetEngine().Time().DeltaTime();
    }
    if (kEndCallback) kEndCallback();
}

void BaseEnemy::SetSlowDownData(float fDuration, float fDamage, float fFactor) {
    if (fDuration > m_fSlowdownDuration && (fDamage > m_fSlowdownDamage || fFactor > m_fSlowdownFactor)) {
        m_fSlowdownDuration = fDuration;
        m_fSlowdownFactor = fFactor;
        m_fSlowdownDamage = fDamage;
    }
}

void BaseEnemy::ApplySlowdown(float fDuration, float fDamage, float fFactor) {
    const float fBefore = m_fSlowdownDuration;
    SetSlowDownData(fDuration, fDamage, fFactor);
    // A routine is already counting the shared duration down and will pick up any new values, so
    // starting a second would make time and damage run twice as fast.
    if (fBefore > 0) return;
    PlayStatusVFX(m_kVFXSlowDown.Get());
    RunStatus(m_fSlowdownDuration, [this] { OnSlowDownTick(); }, [this] { ResetSlowDown(); });
}

void BaseEnemy::OnSlowDownTick() {
    const float dt = GetEngine().Time().DeltaTime();
    // The barrier is ignored because damage comes in frame-sized slices: 6 per second at 0.02 s is
    // 0.12 a frame, which a flat barrier of 1 would swallow entirely.
    Hit(m_fSlowdownDamage * dt, true, eTowerType::Bubble);
    m_fSlowdownDuration -= dt;
}

void BaseEnemy::ResetSlowDown() {
    m_fSlowdownDuration = 0;
    m_fSlowdownFactor = 1;
    m_fSlowdownDamage = 0;
    StopAndDisable(m_kVFXSlowDown.Get());
}

void BaseEnemy::ApplyShield(float fDuration, float fFactor) {
    if (!ReplaceIfStronger(m_fShieldDuration, m_fShieldFactor, fDuration, fFactor)) return;
    PlayStatusVFX(m_kVFXShield.Get());
    RunStatus(m_fShieldDuration, {}, [this] { ResetShield(); });
}

void BaseEnemy::ResetShield() {
    m_fShieldDuration = 0;
    m_fShieldFactor = 1;
    if (engine::ParticleSystem* p = m_kVFXShield.Get()) p->Stop();
}

void BaseEnemy::ApplySpeedUp(float fDuration, float fFactor) {
    if (!ReplaceIfStronger(m_fSpeedUpDuration, m_fSpeedUpFactor, fDuration, fFactor)) return;
    PlayStatusVFX(m_kVFXSpeedUp.Get());
    RunStatus(m_fSpeedUpDuration, {}, [this] { ResetSpeedUp(); });
}

void BaseEnemy::ResetSpeedUp() {
    m_fSpeedUpDuration = 0;
    m_fSpeedUpFactor = 1;
    if (engine::ParticleSystem* p = m_kVFXSpeedUp.Get()) p->Stop();
}

void BaseEnemy::ApplyFreeze(float fDuration) {
    // Freezing a frozen enemy can only lengthen the effect: with 2 s left, a new 3 s gives 3,
    // while a new 1 s changes nothing. The running routine reads the field, so it needs no
    // restart.
    if (m_fFreezeDuration > 0) {
        if (fDuration > m_fFreezeDuration) m_fFreezeDuration = fDuration;
        return;
    }
    m_fFreezeDuration = fDuration;
    PlayStatusVFX(m_kVFXFrozen.Get());
    PauseAnimationPlayer();
    RunStatus(m_fFreezeDuration, [this] { OnFreezeTick(); }, [this] { ResetFreeze(); });
}

void BaseEnemy::OnFreezeTick() { m_fFreezeDuration -= GetEngine().Time().DeltaTime(); }

void BaseEnemy::ResetFreeze() {
    m_fFreezeDuration = 0;
    ResumeAnimationPlayer();
    if (engine::ParticleSystem* p = m_kVFXFrozen.Get()) p->Stop();
}

// Returns true only if no effect was in force, which tells the caller to start the visual and
// routine. With factor 1.5 and 2 s left, a new 2.0 for 1 s replaces both values, even though it is
// shorter, and returns false; a new 1.2 is ignored.
bool BaseEnemy::ReplaceIfStronger(float& fDuration, float& fFactor, float fNewDuration, float fNewFactor) {
    const bool bInForce = fDuration > 0;
    if (!bInForce || fNewFactor > fFactor) {
        fDuration = fNewDuration;
        fFactor = fNewFactor;
    }
    return !bInForce;
}

void BaseEnemy::PlayStatusVFX(engine::ParticleSystem* kVFX) {
    if (!kVFX) return;
    kVFX->GetGameObject()->SetActive(true);
    kVFX->Play();
}

// The lambdas keep a reference to fDuration after this call returns, so it must be a member field
// and never a local. Without a tick of its own, an effect just counts that field down.
void BaseEnemy::RunStatus(float& fDuration, std::function<void()> kTick, std::function<void()> kReset) {
    if (!kTick) kTick = [this, &fDuration] { fDuration -= GetEngine().Time().DeltaTime(); };
    StartRoutine(GenericWaitRoutine([this, &fDuration] { return GenericWaitCondition(fDuration); }, std::move(kTick),
                                    std::move(kReset)));
}

void BaseEnemy::StopAndDisable(engine::ParticleSystem* kVFX, float fSpeed) {
    if (!kVFX) return;
    EnemyLinks::StopAndDisableAtDeath(*kVFX, fSpeed);
}

// ---------------------------------------------------------------- animation, fade, sound

void BaseEnemy::PlayLoop(const calyx::SpriteAnimationDataPtr& kClip) {
    ++m_uClipSerial;
    m_kCurrentAnim = kClip.get();
    EnemyLinks::PlayLoop(*this, kClip);
}

void BaseEnemy::PlayOnce(const calyx::SpriteAnimationDataPtr& kClip, std::function<void()> kOnComplete) {
    ++m_uClipSerial;
    m_kCurrentAnim = kClip.get();
    EnemyLinks::PlayOnce(*this, kClip, std::move(kOnComplete));
}

std::uint32_t BaseEnemy::PlayOnceTracked(const calyx::SpriteAnimationDataPtr& kClip) {
    // PlayOnce moves the serial on; a stale callback of an older clip then changes nothing.
    const std::uint32_t uMine = m_uClipSerial + 1;
    // Cleared before the clip starts, so a completion reported straight away is not overwritten.
    m_bClipDone = false;
    PlayOnce(kClip, [this, uMine] {
        if (m_uClipSerial == uMine) m_bClipDone = true;
    });
    return uMine;
}

// The clip pointer is taken by value, so the coroutine holds its own share while it waits.
engine::Routine BaseEnemy::PlayOnceAndWait(calyx::SpriteAnimationDataPtr kClip) {
    const std::uint32_t uMine = PlayOnceTracked(kClip);
    while (!ClipEnded(uMine)) co_await engine::NextFrame();
}

engine::Routine BaseEnemy::WaitUnpaused(float fDuration) {
    float fLeft = fDuration;
    while (fLeft > 0) {
        co_await engine::NextFrame();
        while (MatchPaused()) co_await engine::NextFrame();
        fLeft -= GetEngine().Time().DeltaTime();
    }
}

void BaseEnemy::PauseAnimationPlayer() {
    m_bAnimPaused = true;
    EnemyLinks::PauseAnimation(*this);
}

void BaseEnemy::ResumeAnimationPlayer() {
    m_bAnimPaused = false;
    EnemyLinks::ResumeAnimation(*this);
}

// With no time to fade, the sprite is hidden and kDone runs before this returns. With time but no
// renderer, the routine still runs, so that kDone comes after the same delay.
void BaseEnemy::FadeOut(float fDuration, std::function<void()> kDone) {
    if (fDuration <= 0 || !m_kSpriteRenderer.Get()) {
        if (engine::SpriteRenderer* sr = m_kSpriteRenderer.Get()) sr->SetAlpha(0);
        if (fDuration <= 0) {
            kDone();
            return;
        }
    }
    StartRoutine(FadeRoutine(fDuration, std::move(kDone)));
}

// Scales down from the alpha at the start: from 0.8, half way through gives 0.4. The renderer is
// fetched again each frame because it may go away in between. Unlike WaitUnpaused, it does not
// check for a paused match.
engine::Routine BaseEnemy::FadeRoutine(float fDuration, std::function<void()> kDone) {
    engine::SpriteRenderer* sr = m_kSpriteRenderer.Get();
    const float fFrom = sr ? sr->GetColor().a : 1.0f;
    float t = 0;
    while (t < fDuration) {
        co_await engine::NextFrame();
        t += GetEngine().Time().DeltaTime();
        if ((sr = m_kSpriteRenderer.Get())) sr->SetAlpha(fFrom * std::max(0.0f, 1.0f - t / fDuration));
    }
    kDone();
}

void BaseEnemy::PlaySFXAt(calyx::AudioClipVariants& kVariants, engine::Vector3 vPos) {
    EnemyLinks::PlaySFXAt(*this, kVariants, vPos);
}

void BaseEnemy::PlayHaptic(calyx::eHaptic eHaptic) { EnemyLinks::PlayHaptic(*this, eHaptic); }

}  // namespace duskmere
