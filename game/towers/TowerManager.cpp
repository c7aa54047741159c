#include "game/towers/TowerManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/IGameplayManager.h"
#include "game/core/IMatchStore.h"
#include "game/core/LevelData.h"
#include "game/enemies/EnemyManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/Projectile.h"
#include "game/towers/TowerDataManager.h"

namespace duskmere {

namespace {
bool ValidKind(eTowerType e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < kTowerTypeCount;
}
std::size_t Index(eTowerType e) { return static_cast<std::size_t>(e); }
}  // namespace

TowerManager::TowerManager() {
    m_aeTowersTypeOnBattlefield.reserve(kTowerTypeCount);
    m_akActiveTowers.reserve(20);
}

TowerManager::~TowerManager() = default;

void TowerManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    // The bosses and the Parasol ask the enemy manager for the towers.
    if (IGameplayManager* gm = GameplayManager())
        if (duskmere::EnemyManager* em = gm->EnemyManager()) em->SetTowerField(this);
    engine::GameObject* oHolder = GetEngine().CreateGameObject("TowerTemplates", GetTransform());
    oHolder->SetActive(false);
    m_oTemplates = oHolder;
    StartRoutine(LoadRoutine());
}

void TowerManager::OnDestroy() {
    if (IGameplayManager* gm = GameplayManager())
        if (duskmere::EnemyManager* em = gm->EnemyManager(); em && em->TowerField() == this) em->SetTowerField(nullptr);
    for (auto& p : m_apTowers) p.reset();
    m_akActiveTowers.clear();
}

engine::Routine TowerManager::LoadRoutine() {
    const IGameplayManager* gm = GameplayManager();
    const std::vector<eTowerType> aeUnlocked = DataManager::UnlockedTowers();
    const int iSize = gm ? gm->LevelData().TotalSlots() : 0;
    for (eTowerType eKind : aeUnlocked) {
        if (!ValidKind(eKind)) continue;
        const std::string sPath = TowerDataManager::GetTemplateLocation(eKind);
        engine::GameObject* oHolder = m_oTemplates.Get();
        engine::GameObject* oTemplate =
            oHolder ? GetEngine().Instantiate(sPath, oHolder->GetTransform(), false) : nullptr;
        BaseTower* kMold = oTemplate ? oTemplate->GetComponent<BaseTower>() : nullptr;
        if (!kMold) {
            engine::Log::Error("TowerManager - LoadRoutine(). Can't load the tower template {}", sPath);
            co_await engine::NextFrame();
            continue;
        }
        m_akTowersMold[Index(eKind)] = kMold;
        m_apTowers[Index(eKind)] = std::make_unique<calyx::Pool<BaseTower>>(kMold, iSize, GetTransform(), false,
                                                                            calyx::Pool<BaseTower>::Deferred{});
        co_await engine::NextFrame();
    }
    m_bIsLoaded = true;

    // The pooled copies come one a frame once the match clock runs, kind by kind in the order
    // above, so the start waits on none of them; a placement that finds no free copy built
    // builds the next one at once. Their hooks draw nothing and reach nothing outside the
    // copy, and a copy is handed out in the same array order, so when they are built cannot
    // change play.
    while (!gm || gm->GameTimer() <= 0.0f) co_await engine::NextFrame();
    for (eTowerType eKind : aeUnlocked) {
        if (!ValidKind(eKind)) continue;
        while (m_apTowers[Index(eKind)] && m_apTowers[Index(eKind)]->Pending() > 0) {
            BuildNextTower(eKind);
            co_await engine::NextFrame();
        }
    }
}

BaseTower* TowerManager::BuildNextTower(eTowerType eKind) {
    calyx::Pool<BaseTower>* kPool = ValidKind(eKind) ? m_apTowers[Index(eKind)].get() : nullptr;
    BaseTower* kTower = kPool ? kPool->BuildNext() : nullptr;
    if (kTower) kTower->Init(GameplayManager());
    return kTower;
}

const calyx::Pool<BaseTower>* TowerManager::PoolOf(eTowerType eTower) const {
    return ValidKind(eTower) ? m_apTowers[Index(eTower)].get() : nullptr;
}

int TowerManager::TowersOfType(eTowerType eTower) const {
    return ValidKind(eTower) ? m_aiTowersPerType[Index(eTower)] : 0;
}

// ---------------------------------------------------------------- placement

bool TowerManager::CanPlaceTower(eTowerType eTower, const Slot* kSlot) const {
    const calyx::Pool<BaseTower>* kPool = PoolOf(eTower);
    return kPool && kSlot && !kSlot->Tower() && kPool->HasFreeElement();
}

BaseTower* TowerManager::PlaceTower(eTowerType eTower, Slot* kSlot) {
    const calyx::Pool<BaseTower>* kPool = PoolOf(eTower);
    if (!kPool) {
        engine::Log::Error("TowerManager - PlaceTower(). There is no pool of {}", ToString(eTower));
        return nullptr;
    }
    if (!kSlot || kSlot->Tower()) {
        engine::Log::Error("TowerManager - PlaceTower(). The slot is missing or taken");
        return nullptr;
    }
    BaseTower* kTower = kPool->GetFreeElement();
    if (!kTower) kTower = BuildNextTower(eTower);
    if (!kTower) {
        engine::Log::Error("TowerManager - PlaceTower(). The pool of {} has no free tower", ToString(eTower));
        return nullptr;
    }
    kTower->Activate(kSlot);
    kTower->SetPlacement(++m_uPlacements);
    m_akActiveTowers.push_back(kTower);
    kSlot->SetTowerOnSlot(kTower);
    if (++m_aiTowersPerType[Index(eTower)] == 1) m_aeTowersTypeOnBattlefield.push_back(eTower);
    OnTowerPlaced(kTower, kSlot);
    return kTower;
}

void TowerManager::Forget(BaseTower* kTower) {
    auto it = std::find(m_akActiveTowers.begin(), m_akActiveTowers.end(), kTower);
    if (it != m_akActiveTowers.end()) m_akActiveTowers.erase(it);
}

void TowerManager::RemoveTower(BaseTower* kTower) {
    if (!kTower || std::find(m_akActiveTowers.begin(), m_akActiveTowers.end(), kTower) == m_akActiveTowers.end()) {
        engine::Log::Warning("TowerManager - RemoveTower(). The tower is not placed");
        return;
    }
    kTower->Deactivate();
    Forget(kTower);
    Slot* kSlot = kTower->Slot();
    if (kSlot) kSlot->RemoveTowerFromSlot();
    const eTowerType eKind = kTower->TowerType();
    if (ValidKind(eKind) && --m_aiTowersPerType[Index(eKind)] < 1) {
        m_aiTowersPerType[Index(eKind)] = 0;
        auto& ae = m_aeTowersTypeOnBattlefield;
        ae.erase(std::remove(ae.begin(), ae.end(), eKind), ae.end());
    }
    OnTowerRemoved(kTower, kSlot);
}

void TowerManager::UpgradeTower(BaseTower* kTower) {
    if (!kTower) return;
    kTower->Upgrade();
    OnTowerUpgrade(kTower);
}

BaseTower* TowerManager::BuyAndPlaceTower(eTowerType eTower, Slot* kSlot) {
    IGameplayManager* gm = GameplayManager();
    IMatchStore* kStore = gm ? gm->MatchStoreManager() : nullptr;
    if (!kStore || !CanPlaceTower(eTower, kSlot) || !kStore->CanBuyTower(eTower)) return nullptr;
    if (!kStore->BuyTower(eTower)) return nullptr;
    return PlaceTower(eTower, kSlot);
}

bool TowerManager::BuyAndUpgradeTower(BaseTower* kTower) {
    IGameplayManager* gm = GameplayManager();
    IMatchStore* kStore = gm ? gm->MatchStoreManager() : nullptr;
    if (!kStore || !kTower || !kStore->BuyTowerUpgrade(kTower->TowerType(), kTower->CurrentUpgrade())) return false;
    UpgradeTower(kTower);
    return true;
}

void TowerManager::SellTower(BaseTower* kTower) {
    if (!kTower || std::find(m_akActiveTowers.begin(), m_akActiveTowers.end(), kTower) == m_akActiveTowers.end())
        return;
    IGameplayManager* gm = GameplayManager();
    if (IMatchStore* kStore = gm ? gm->MatchStoreManager() : nullptr) kStore->RemoveTower(kTower->TowerType(), kTower->CurrentUpgrade());
    RemoveTower(kTower);
}

void TowerManager::InhibitTowers(eTowerType eTower, float fDuration) {
    const std::vector<BaseTower*> akTowers = m_akActiveTowers;
    for (BaseTower* t : akTowers)
        if (t->TowerType() == eTower) t->Inhibit(fDuration);
}

BaseTower* TowerManager::ClosestTower(const engine::GameObject* oObject) const {
    return oObject ? ClosestTower(oObject->GetTransform()) : nullptr;
}

BaseTower* TowerManager::ClosestTower(const engine::Transform* tTransform) const {
    if (!tTransform) return nullptr;
    const engine::Vector3 vPos = tTransform->Position();
    BaseTower* kBest = nullptr;
    float fBest = std::numeric_limits<float>::infinity();
    for (BaseTower* t : m_akActiveTowers) {
        const float d = engine::Vector3::Distance(t->GetTransform()->Position(), vPos);
        if (d < fBest) {
            fBest = d;
            kBest = t;
        }
    }
    return kBest;
}

std::optional<ITowerField::Placed> TowerManager::ClosestTower(engine::Vector3 vPos) const {
    BaseTower* kBest = nullptr;
    float fBest = std::numeric_limits<float>::infinity();
    for (BaseTower* t : m_akActiveTowers) {
        const float d = engine::Vector3::Distance(t->GetTransform()->Position(), vPos);
        if (d < fBest) {
            fBest = d;
            kBest = t;
        }
    }
    if (!kBest) return std::nullopt;
    const duskmere::Slot* kSlot = kBest->Slot();
    const engine::Vector3 vTower = kBest->GetTransform()->Position();
    return Placed{kBest, kBest->Placement(), vTower, kSlot ? kSlot->GetTransform()->Position() : vTower};
}

BaseTower* TowerManager::PlacedTower(const Placed& kPlaced) const {
    for (BaseTower* t : m_akActiveTowers)
        if (t == kPlaced.kTower && t->Placement() == kPlaced.uPlacement) return t;
    return nullptr;
}

bool TowerManager::IsStillPlaced(const Placed& kPlaced) const { return PlacedTower(kPlaced) != nullptr; }

void TowerManager::DestroyTower(const Placed& kPlaced) {
    if (BaseTower* t = PlacedTower(kPlaced)) RemoveTower(t);
}

bool TowerManager::IsMissileArriving(engine::Vector3 vPos, float fDistance) const {
    for (BaseTower* t : m_akActiveTowers) {
        if (t->TowerType() != eTowerType::Missile) continue;
        for (const Projectile* p : t->ActiveProjectiles())
            if (p && engine::Vector3::Distance(p->GetTransform()->Position(), vPos) <= fDistance) return true;
    }
    return false;
}

std::optional<std::vector<BaseTower*>> TowerManager::ActiveTowersOfType(eTowerType eTower) const {
    const calyx::Pool<BaseTower>* kPool = PoolOf(eTower);
    if (!kPool || TowersOfType(eTower) < 1) return std::nullopt;
    return kPool->GetUsedElements();
}

// ---------------------------------------------------------------- match events

void TowerManager::OnPause(eGameplayPauses ePause) {
    BaseGameplayManager::OnPause(ePause);
    const std::vector<BaseTower*> akTowers = m_akActiveTowers;
    for (BaseTower* t : akTowers) t->Pause(ePause);
}

void TowerManager::OnResume(eGameplayPauses ePause) {
    BaseGameplayManager::OnResume(ePause);
    const std::vector<BaseTower*> akTowers = m_akActiveTowers;
    for (BaseTower* t : akTowers) t->Resume(ePause);
}

void TowerManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    const std::vector<BaseTower*> akTowers = m_akActiveTowers;
    for (BaseTower* t : akTowers) t->Deactivate();
    m_akActiveTowers.clear();
    m_aeTowersTypeOnBattlefield.clear();
    m_aiTowersPerType.fill(0);
}

}  // namespace duskmere
