/*
 * Keeps one pool of enemy copies per kind and a list, in spawn order, of the enemies in play.
 * OnCreate starts LoadRoutine, which builds the pools over several frames and then sets the loaded
 * flag; a spawn of a kind without a pool logs an error and returns null. A spawn takes a free
 * copy, starts it on its path and appends it to the list, which the target queries, the pauses and
 * the match end walk. Enemies report back through two callbacks: a death pays money or changes
 * life, and a removal takes the enemy off the list.
 */
#include "game/enemies/EnemyManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EnemyData.h"
#include "game/core/IGameplayManager.h"
#include "game/core/IMatchStore.h"
#include "game/core/LevelData.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/EnemyLinks.h"
#include "game/enemies/SplitEnemy.h"

namespace duskmere {
namespace {

// Dormant enemy copies built per frame once the match runs (see LoadRoutine).
constexpr int kDormantPerFrame = 4;

}  // namespace

EnemyManager::EnemyManager() = default;
EnemyManager::~EnemyManager() = default;

void EnemyManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    IGameplayManager* gm = GameplayManager();
    if (!gm) {
        engine::Log::Error("EnemyManager - OnCreate(). There is no match controller; no enemy pools are built.");
        return;
    }
    if (!m_kMatchStoreManager) m_kMatchStoreManager = gm->MatchStoreManager();

    const int iLevel = gm->Level();
    if (iLevel >= 0 && iLevel < static_cast<int>(m_afLevelMaxOffset.size())) {
        m_fMaxOffset = m_afLevelMaxOffset[static_cast<std::size_t>(iLevel)];
    } else {
        engine::Log::Error("EnemyManager - OnCreate(). No waypoint offset for level {}; using 0.", iLevel);
        m_fMaxOffset = 0;
    }

    // The loaded templates stay inactive: only their copies live.
    engine::GameObject* oHolder = GetEngine().CreateGameObject("[EnemyTemplates]", GetTransform());
    // Switched off before any template is created under it, so the templates are inactive in the
    // hierarchy from the start.
    oHolder->SetActive(false);
    m_oTemplates = oHolder;
    StartRoutine(LoadRoutine());
}

engine::Routine EnemyManager::LoadRoutine() {
    const IGameplayManager* gm = GameplayManager();
    const LevelData& kLevel = gm->LevelData();
    std::vector<eEnemyType> aeKinds = kLevel.EnemiesUsed();
    int iTotal = 0;
    std::array<int, kEnemyTypeCount> aiCapacity{};  // what each pool grows to at most

    // The callbacks hold a Ref rather than a bare pointer, so an enemy that reports after the
    // manager is gone changes nothing.
    engine::Ref<EnemyManager> kSelf(this);
    const auto fnDeath = std::make_shared<const BaseEnemy::Callback>([kSelf](BaseEnemy* e) {
        if (EnemyManager* m = kSelf.Get()) m->OnEnemyDeath(e);
    });
    const auto fnRemoved = std::make_shared<const BaseEnemy::Callback>([kSelf](BaseEnemy* e) {
        if (EnemyManager* m = kSelf.Get()) m->OnEnemyRemoved(e);
    });
    // Walked by index because the body appends to aeKinds: kinds that a template can produce are
    // added and loaded in later rounds, and a range loop would break when the vector reallocates.
    // Kinds already listed are not added again, so two that produce each other still come to an
    // end.
    for (std::size_t i = 0; i < aeKinds.size(); ++i) {
        const eEnemyType eKind = aeKinds[i];
        const std::string sPath = EnemyDataManager::GetTemplateLocation(eKind);
        engine::GameObject* oHolder = m_oTemplates.Get();
        engine::GameObject* oTemplate =
            oHolder ? GetEngine().Instantiate(sPath, oHolder->GetTransform(), false) : nullptr;
        BaseEnemy* kMold = oTemplate ? oTemplate->GetComponent<BaseEnemy>() : nullptr;
        // A kind that fails to load leaves its slot in m_apEnemies null, so later spawns of it
        // return null while the other kinds still load.
        if (!kMold) {
            engine::Log::Error("EnemyManager - LoadRoutine(). Can't load the enemy template {}", sPath);
            co_await engine::NextFrame();
            continue;
        }
        for (eEnemyType eProduced : kMold->EnemiesUsed())
            if (eProduced != eEnemyType::INVALID && eProduced != eEnemyType::COUNT &&
                std::find(aeKinds.begin(), aeKinds.end(), eProduced) == aeKinds.end())
                aeKinds.push_back(eProduced);

        // Half the level's count, but at least one, is both the first size and the growth step. A
        // count of 7 gives 3; a kind that is only produced by others may count 0 and gives 1.
        const int iSize = std::max(1, kLevel.EnemyCount(eKind) / 2);
        iTotal += std::max(iSize, kLevel.EnemyCount(eKind));
        m_apEnemies[static_cast<std::size_t>(eKind)] = std::make_unique<calyx::ElasticPool<BaseEnemy>>(
            kMold, iSize, static_cast<std::uint32_t>(iSize), GetTransform(), false,
            [this, fnDeath, fnRemoved](BaseEnemy* kEnemy) { kEnemy->Init(GameplayManager(), fnDeath, fnRemoved); });
        // The pool grows by whole chunks when nothing is free. It never needs more elements
        // than the level has enemies of the kind (and two, as the round robin skips the last
        // one handed out), so that many copies are built dormant below: growing mid-match
        // then only wakes copies, with the same hooks and draws at the same moments.
        const int iWanted = std::max(2, kLevel.EnemyCount(eKind));
        // Rounded up to whole growth steps: 7 enemies with a step of 3 go 3, 6, 9, so the capacity
        // is 9. A count of 0 has a step of 1 and ends at 2.
        int iCapacity = iSize;
        while (iCapacity < iWanted) iCapacity += iSize;
        aiCapacity[static_cast<std::size_t>(eKind)] = iCapacity;
        m_apEnemies[static_cast<std::size_t>(eKind)]->ReserveRoom(static_cast<std::size_t>(iCapacity));
        co_await engine::NextFrame();
    }
    // Room for every enemy the waves name, so spawning does not reallocate the list.
    m_akActiveEnemies.reserve(static_cast<std::size_t>(iTotal));
    m_akInRay.reserve(static_cast<std::size_t>(iTotal));
    EnemyLinks::MakeRoomOnRings(*gm, static_cast<std::size_t>(iTotal));
    m_bIsLoaded = true;

    // The dormant copies come a few a frame once the match clock runs, so the start waits
    // on none of them. They draw nothing and run only their attach hooks, so when they are
    // built cannot change play; a pool that grows before its copies are there builds fresh
    // ones as it would without any, and the copies still missing are fewer by as many.
    while (gm->GameTimer() <= 0.0f) co_await engine::NextFrame();
    for (std::size_t k = 0; k < m_apEnemies.size(); ++k) {
        calyx::ElasticPool<BaseEnemy>* kPool = m_apEnemies[k].get();
        for (;;) {
            // Fetched again after every wait, since the holder may have gone in the meantime. A
            // kind without a pool leaves the loop here too.
            engine::GameObject* oHolder = m_oTemplates.Get();
            if (!kPool || !oHolder) break;
            // Recounted each round, so copies the pool has built for itself count as well. With a
            // capacity of 9 and 3 copies there, 6 are missing: this frame builds 4 and the next 2.
            const int iHave = static_cast<int>(kPool->Pool().size() + kPool->DormantCount());
            const int iMissing = aiCapacity[k] - iHave;
            if (iMissing <= 0) break;
            kPool->ReserveDormant(std::min(iMissing, kDormantPerFrame), oHolder->GetTransform());
            co_await engine::NextFrame();
        }
    }
}

const calyx::ElasticPool<BaseEnemy>* EnemyManager::PoolOf(eEnemyType eEnemy) const {
    const int i = static_cast<int>(eEnemy);
    // Turns away values outside the array before it is indexed; a value in range can still give
    // null when its kind was not loaded.
    if (i < 0 || i >= kEnemyTypeCount) return nullptr;
    return m_apEnemies[static_cast<std::size_t>(i)].get();
}

// ---------------------------------------------------------------- spawning

BaseEnemy* EnemyManager::SpawnEnemyOnPath(const WaypointPath& atPath, Circle* kCircle, eEnemyType eEnemy) {
    auto* kPool = const_cast<calyx::ElasticPool<BaseEnemy>*>(PoolOf(eEnemy));
    if (!kPool) {
        engine::Log::Error("EnemyManager - SpawnEnemyOnPath(). There is no pool of {}", ToString(eEnemy));
        return nullptr;
    }
    BaseEnemy* kEnemy = kPool->GetFreeElement();
    if (!kEnemy) {
        engine::Log::Error("EnemyManager - SpawnEnemyOnPath(). The pool of {} gave no enemy", ToString(eEnemy));
        return nullptr;
    }
    kEnemy->Spawn(atPath, kCircle, 0);
    // The counter starts at 0, so the first spawn cries and sets it to m_iSpawnsPerBattleCry. With
    // 4, the next cries come on spawns 5 and 9. A boss cries out of turn and restarts the count.
    --m_iMissingSpawnsPerBattlecry;
    if (m_iMissingSpawnsPerBattlecry <= 0 || kEnemy->IsBoss()) {
        PlayBattlecry(*kEnemy);
        m_iMissingSpawnsPerBattlecry = m_iSpawnsPerBattleCry;
    }
    m_akActiveEnemies.push_back(kEnemy);
    ++m_iSpawned;
    return kEnemy;
}

BaseEnemy* EnemyManager::SpawnSplitBoss(int iSplit, int iID, const WaypointPath& atPath) {
    auto* kPool = const_cast<calyx::ElasticPool<BaseEnemy>*>(PoolOf(eEnemyType::SplitBoss));
    BaseEnemy* kEnemy = kPool ? kPool->GetFreeElement() : nullptr;
    if (!kEnemy) {
        engine::Log::Error("EnemyManager - SpawnSplitBoss(). There is no split boss to spawn");
        return nullptr;
    }
    if (auto* kPart = dynamic_cast<SplitEnemy*>(kEnemy)) {
        // Stage and ID are set before Spawn, so that Spawn already runs with them and not with
        // those of the pooled copy's last use.
        kPart->SetCurrentSplit(iSplit);
        kPart->SetSplitID(iID);
    } else {
        engine::Log::Error("EnemyManager - SpawnSplitBoss(). The split boss template carries no SplitEnemy");
    }
    kEnemy->Spawn(atPath, nullptr, 0);
    m_akActiveEnemies.push_back(kEnemy);
    ++m_iSpawned;
    return kEnemy;
}

void EnemyManager::PlayBattlecry(BaseEnemy& kEnemy) {
    EnemyLinks::PlaySFXAt(kEnemy, kEnemy.Battlecry(), kEnemy.GetTransform()->Position());
}

// ---------------------------------------------------------------- queries

namespace {
bool Contains(std::span<BaseEnemy* const> aoEnemies, const BaseEnemy* kEnemy) {
    return std::find(aoEnemies.begin(), aoEnemies.end(), kEnemy) != aoEnemies.end();
}
bool Contains(std::span<const eEnemyType> aeTypes, eEnemyType eType) {
    return std::find(aeTypes.begin(), aeTypes.end(), eType) != aeTypes.end();
}
// True when Distance(a, b) < fLimit cannot hold, judged by one term alone: the rounded root
// of a sum of squares is never below the size of one of its terms, as long as that term's
// square is a normal float (hence the floor on the limit). Saves the root for most enemies.
bool OneTermBeyond(engine::Vector3 a, engine::Vector3 b, float fLimit) {
    // The square of 1e-18 is 1e-36, still above the smallest normal float of about 1.2e-38.
    // Written as a negation, the test also sends a NaN limit on to the full distance test.
    if (!(fLimit >= 1e-18f)) return false;
    return std::abs(a.x - b.x) >= fLimit || std::abs(a.y - b.y) >= fLimit;
}
float OneTermCut(float fLimit) { return fLimit >= 1e-18f ? fLimit : std::numeric_limits<float>::infinity(); }
}  // namespace

BaseEnemy* EnemyManager::GetNearestEnemy(engine::Vector3 vPos, float fMinDistanceForDetect) const {
    // The scan below without an exclusion list: every tower runs it every frame.
    BaseEnemy* kBest = nullptr;
    // Starts at the range and shrinks with each better enemy, so the cheap test rejects more as
    // the scan goes on. A range of 0 or less finds nobody, as no distance is below it.
    float fBest = fMinDistanceForDetect;
    // OneTermBeyond with its floor taken once per new best: below the floor only an infinite
    // term turns an enemy away, which the full test turns away too.
    float fCut = OneTermCut(fBest);
    for (BaseEnemy* e : m_akActiveEnemies) {
        // Most enemies are far: the position turns them away before the dead are looked for.
        const engine::Vector3 p = e->GetTransform()->Position();
        // With a cut of 3, an enemy 4 units away in x is dropped without a square root. One
        // exactly at the cut is dropped too, which fits the strict comparison below.
        if (std::abs(vPos.x - p.x) >= fCut || std::abs(vPos.y - p.y) >= fCut || e->IsDead()) continue;
        const float d = engine::Vector3::Distance(vPos, p);
        if (d < fBest && d < fMinDistanceForDetect) {
            fBest = d;
            fCut = OneTermCut(fBest);
            kBest = e;
        }
    }
    return kBest;
}

BaseEnemy* EnemyManager::GetNearestEnemy(engine::Vector3 vPos, float fMinDistanceForDetect,
                                         std::span<BaseEnemy* const> aoEnemyToExclude) const {
    BaseEnemy* kBest = nullptr;
    float fBest = fMinDistanceForDetect;
    for (BaseEnemy* e : m_akActiveEnemies) {
        if (e->IsDead()) continue;
        const engine::Vector3 p = e->GetTransform()->Position();
        if (OneTermBeyond(vPos, p, fBest)) continue;
        const float d = engine::Vector3::Distance(vPos, p);
        // The list search comes last, so it runs only for an enemy that would otherwise become the
        // best. An excluded enemy leaves fBest alone and so does not hide one farther off.
        if (d < fBest && d < fMinDistanceForDetect && !Contains(aoEnemyToExclude, e)) {
            fBest = d;
            kBest = e;
        }
    }
    return kBest;
}

BaseEnemy* EnemyManager::GetNearestEnemy(std::span<const eEnemyType> aeType, engine::Vector3 vPos,
                                         float fMinDistanceForDetect,
                                         std::span<BaseEnemy* const> aoEnemyToExclude) const {
    BaseEnemy* kBest = nullptr;
    float fBest = fMinDistanceForDetect;
    for (BaseEnemy* e : m_akActiveEnemies) {
        if (e->IsDead()) continue;
        const engine::Vector3 p = e->GetTransform()->Position();
        if (OneTermBeyond(vPos, p, fBest)) continue;
        const float d = engine::Vector3::Distance(vPos, p);
        // The kind is checked before fBest changes, as a near enemy of another kind would
        // otherwise shut out a farther one that is wanted.
        if (d < fBest && d < fMinDistanceForDetect && Contains(aeType, e->EnemyType()) &&
            !Contains(aoEnemyToExclude, e)) {
            fBest = d;
            kBest = e;
        }
    }
    return kBest;
}

std::vector<BaseEnemy*> EnemyManager::GetAllEnemyInRay(engine::Vector3 vPos, float fMinDistanceForDetect) const {
    std::vector<BaseEnemy*> aoFound;
    GetAllEnemyInRay(vPos, fMinDistanceForDetect, aoFound);
    return aoFound;
}

void EnemyManager::GetAllEnemyInRay(engine::Vector3 vPos, float fMinDistanceForDetect,
                                    std::vector<BaseEnemy*>& out) const {
    out.clear();
    for (BaseEnemy* e : m_akActiveEnemies) {
        if (e->IsDead()) continue;
        const engine::Vector3 p = e->GetTransform()->Position();
        if (!OneTermBeyond(vPos, p, fMinDistanceForDetect) && engine::Vector3::Distance(vPos, p) < fMinDistanceForDetect)
            out.push_back(e);
    }
}

const std::vector<BaseEnemy*>& EnemyManager::EnemiesInRay(engine::Vector3 vPos, float fMinDistanceForDetect) {
    // One list serves all callers, so a second call while the first result is being walked
    // overwrites it. An enemy leaving m_akActiveEnemies meanwhile does not disturb the walk.
    GetAllEnemyInRay(vPos, fMinDistanceForDetect, m_akInRay);
    return m_akInRay;
}

std::vector<BaseEnemy*> EnemyManager::GetEnemiesInPlaneRange(engine::Vector3 vA, engine::Vector3 vB,
                                                             float fMinDistanceForDetect) const {
    std::vector<BaseEnemy*> aoFound;
    const engine::Vector3 vAB = vB - vA;
    const float fLen2 = vAB.SqrMagnitude();
    for (BaseEnemy* e : m_akActiveEnemies) {
        if (e->IsDead()) continue;
        const engine::Vector3 p = e->GetTransform()->Position();
        // t is the place of the nearest point along the segment, 0 at vA and 1 at vB. For vA (0,
        // 0), vB (4, 0) and an enemy at (6, 1) it is 24 / 16 = 1.5; the clamp makes it 1, so the
        // distance is taken to vB, about 2.24. When both ends coincide, t is 0 and the test is a
        // circle around vA.
        float t = fLen2 > 0 ? engine::Vector3::Dot(p - vA, vAB) / fLen2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        if (engine::Vector3::Distance(p, vA + vAB * t) < fMinDistanceForDetect) aoFound.push_back(e);
    }
    return aoFound;
}

std::vector<BaseEnemy*> EnemyManager::GetAllEnemyDistanFromRay(engine::Vector3 vStartPoint,
                                                               engine::Vector3 vLaserDirection,
                                                               float fMinDistanceForDetect) const {
    std::vector<BaseEnemy*> aoFound;
    const engine::Vector2 s{vStartPoint.x, vStartPoint.y};
    // The reach is 100 times the length of vLaserDirection, so a unit direction covers 100 units
    // and a shorter one less.
    const engine::Vector2 end = s + engine::Vector2{vLaserDirection.x, vLaserDirection.y} * 100.0f;
    const engine::Vector2 se = end - s;
    const float fLen2 = se.SqrMagnitude();
    if (fLen2 <= 0) return aoFound;
    const float fMinX = std::min(s.x, end.x), fMaxX = std::max(s.x, end.x);
    for (BaseEnemy* e : m_akActiveEnemies) {
        if (e->IsDead()) continue;
        const engine::Vector3 p3 = e->GetTransform()->Position();
        const engine::Vector2 p{p3.x, p3.y};
        // The foot of the perpendicular from the enemy onto the line. From (0, 0) along (1, 0), an
        // enemy at (5, 2) gives 500 / 10000 = 0.05, so the foot is (5, 0).
        const engine::Vector2 f = s + se * (engine::Vector2::Dot(se, p - s) / fLen2);
        if (f.x > fMinX && f.x < fMaxX && std::abs(f.x - p.x) < fMinDistanceForDetect &&
            std::abs(f.y - p.y) < fMinDistanceForDetect)
            aoFound.push_back(e);
    }
    return aoFound;
}

int EnemyManager::AliveEnemiesOfType(eEnemyType eEnemy) const {
    // Walks the kind's pool rather than m_akActiveEnemies, so copies waiting for reuse have to be
    // told apart by their inactive object.
    const calyx::ElasticPool<BaseEnemy>* kPool = PoolOf(eEnemy);
    if (!kPool) return 0;
    int n = 0;
    for (const auto& r : kPool->Pool())
        if (BaseEnemy* e = r.Get(); e && e->GetGameObject()->ActiveInHierarchy() && !e->IsDead()) ++n;
    return n;
}

// ---------------------------------------------------------------- callbacks

void EnemyManager::OnEnemyDeath(BaseEnemy* kEnemy) {
    if (!kEnemy) return;
    // A Misstep ends here: its death changes the match's life by the negated damage of its record
    // and brings neither money nor OnEnemyKilled.
    if (kEnemy->EnemyType() == eEnemyType::Misstep) {
        if (IGameplayManager* gm = GameplayManager())
            gm->ChangeLife(-EnemyDataManager::GetEnemy(eEnemyType::Misstep).Damage());
        return;
    }
    if (IMatchStore* kStore = m_kMatchStoreManager.Get())
        kStore->EarnMoney(kEnemy->EnemyData().MoneyGenerated());
    else
        engine::Log::Error("EnemyManager - OnEnemyDeath(). There is no match store to pay the kill");
    // Raised after the payment, so listeners find the money already earned. The enemy is not taken
    // off the list here; OnEnemyRemoved does that.
    OnEnemyKilled.Raise(kEnemy);
}

void EnemyManager::OnEnemyRemoved(BaseEnemy* kEnemy) {
    auto it = std::find(m_akActiveEnemies.begin(), m_akActiveEnemies.end(), kEnemy);
    // An enemy that is no longer listed, such as one reported twice or after the match end, is
    // left as it is.
    if (it == m_akActiveEnemies.end()) return;
    // Closing the gap by shifting keeps the spawn order, which decides between enemies at equal
    // distance.
    m_akActiveEnemies.erase(it);
    engine::Transform* t = kEnemy->GetTransform();
    // Detaches the enemy from the ring that carried it. The local values follow, as they are
    // relative to the new parent.
    t->SetParent(GetTransform(), true);
    t->SetLocalScale(engine::Vector3::One());
    t->SetPosition(engine::Vector3::Zero());
    t->SetLocalPosition(engine::Vector3::Zero());
}

// Touches only the list, unlike OnEnemyRemoved, since the enemy is being destroyed. The pointer is
// just compared, and an unlisted one changes nothing.
void EnemyManager::Forget(BaseEnemy* kEnemy) { std::erase(m_akActiveEnemies, kEnemy); }

// ---------------------------------------------------------------- match hooks

void EnemyManager::OnPause(eGameplayPauses ePause) {
    BaseGameplayManager::OnPause(ePause);
    // The loop needs the list to stay as it is, so an enemy's Pause must not spawn or remove one.
    for (BaseEnemy* e : m_akActiveEnemies) e->Pause(ePause);
}

void EnemyManager::OnResume(eGameplayPauses ePause) {
    BaseGameplayManager::OnResume(ePause);
    for (BaseEnemy* e : m_akActiveEnemies) e->Resume(ePause);
}

void EnemyManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    for (BaseEnemy* e : m_akActiveEnemies) e->GetGameObject()->SetActive(false);
    // Emptied once all are switched off; a removal reported later finds no entry and returns
    // early.
    m_akActiveEnemies.clear();
}

void EnemyManager::OnDisable() {
    BaseGameplayManager::OnDisable();
    m_akActiveEnemies.clear();
}

void EnemyManager::OnDestroy() { m_akActiveEnemies.clear(); }

}  // namespace duskmere
