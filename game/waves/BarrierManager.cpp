#include "game/waves/BarrierManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/IGameplayManager.h"
#include "game/core/LevelData.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"
#include "game/waves/BaseBarrier.h"

namespace duskmere {

BarrierManager::BarrierManager() = default;
BarrierManager::~BarrierManager() = default;

std::string BarrierManager::GetTemplateLocation(eBarrierType eBarrier) {
    switch (eBarrier) {
        case eBarrierType::LASER: return "Barriers/Laser";
        case eBarrierType::ICE: return "Barriers/Ice";
        default: return {};
    }
}

eBarrierType BarrierManager::BarrierTypeOf(eTowerType eTower) {
    switch (eTower) {
        case eTowerType::Laser: return eBarrierType::LASER;
        case eTowerType::Ice: return eBarrierType::ICE;
        default: return eBarrierType::INVALID;
    }
}

void BarrierManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    IGameplayManager* gm = GameplayManager();
    if (!gm) {
        engine::Log::Error("BarrierManager - OnCreate(). There is no match controller; no barrier pools are built.");
        return;
    }
    m_kCirclesManager = gm->CirclesManager();
    m_kTowerManager = gm->TowerManager();
    // OnEnable ran before the controller's managers were known.
    SubscribeTowers();
    StartRoutine(LoadRoutine());
}

void BarrierManager::OnEnable() {
    BaseGameplayManager::OnEnable();
    SubscribeTowers();
}

void BarrierManager::OnDisable() {
    BaseGameplayManager::OnDisable();
    UnsubscribeTowers();
}

void BarrierManager::SubscribeTowers() {
    duskmere::TowerManager* kTowers = m_kTowerManager.Get();
    if (!kTowers || m_kSubscribedTowers) return;
    kTowers->OnTowerPlaced.Subscribe(this, &BarrierManager::OnTowerPlaced);
    kTowers->OnTowerRemoved.Subscribe(this, &BarrierManager::OnTowerRemoved);
    m_kSubscribedTowers = kTowers;
}

void BarrierManager::UnsubscribeTowers() {
    if (duskmere::TowerManager* kTowers = m_kSubscribedTowers.Get()) {
        kTowers->OnTowerPlaced.Unsubscribe(this, &BarrierManager::OnTowerPlaced);
        kTowers->OnTowerRemoved.Unsubscribe(this, &BarrierManager::OnTowerRemoved);
    }
    m_kSubscribedTowers.Reset();
}

engine::Routine BarrierManager::LoadRoutine() {
    // Every slot but one can start a pair; a closed ring of links needs one more (see
    // GetTowerBarrier).
    const int iSize = std::max(GameplayManager()->LevelData().TotalSlots() - 1, 0);
    engine::Ref<BarrierManager> kSelf(this);
    for (int i = 0; i < kBarrierTypeCount; ++i) {
        const auto eKind = static_cast<eBarrierType>(i);
        BaseBarrier* kMold = m_akBarriersMold[static_cast<std::size_t>(i)].Get();
        if (!kMold) {
            if (!m_oTemplates) {
                engine::GameObject* oHolder = GetEngine().CreateGameObject("[BarrierTemplates]", GetTransform());
                oHolder->SetActive(false);
                m_oTemplates = oHolder;
            }
            const std::string sPath = GetTemplateLocation(eKind);
            engine::GameObject* oTemplate =
                GetEngine().Templates().Has(sPath)
                    ? GetEngine().Instantiate(sPath, m_oTemplates.Get()->GetTransform(), false)
                    : nullptr;
            kMold = oTemplate ? oTemplate->GetComponent<BaseBarrier>() : nullptr;
            m_akBarriersMold[static_cast<std::size_t>(i)] = kMold;
        }
        if (!kMold) {
            engine::Log::Error("BarrierManager - LoadRoutine(). Can't load the barrier template {}",
                               GetTemplateLocation(eKind));
        } else {
            // Grows by one copy when dry; every copy, grown ones too, knows the controller.
            m_apBarriers[static_cast<std::size_t>(i)] = std::make_unique<calyx::ElasticPool<BaseBarrier>>(
                kMold, iSize, 1u, GetTransform(), false, [kSelf](BaseBarrier* b) {
                    if (BarrierManager* m = kSelf.Get()) b->Init(m->GameplayManager());
                });
        }
        co_await engine::NextFrame();
    }
    m_bIsLoaded = true;
}

const calyx::ElasticPool<BaseBarrier>* BarrierManager::PoolOf(eBarrierType eBarrier) const {
    const int i = static_cast<int>(eBarrier);
    if (i < 0 || i >= kBarrierTypeCount) return nullptr;
    return m_apBarriers[static_cast<std::size_t>(i)].get();
}

BaseBarrier* BarrierManager::GetTowerBarrier(eTowerType eTower) {
    const eBarrierType eKind = BarrierTypeOf(eTower);
    if (eKind == eBarrierType::INVALID) return nullptr;
    calyx::ElasticPool<BaseBarrier>* kPool = m_apBarriers[static_cast<std::size_t>(eKind)].get();
    if (!kPool) {
        engine::Log::Error("BarrierManager - GetTowerBarrier(). There is no pool of {} barriers", ToString(eKind));
        return nullptr;
    }
    if (!kPool->HasFreeElement())
        engine::Log::Message("BarrierManager - GetTowerBarrier(). Every {} barrier is in use; adding one.",
                             ToString(eKind));
    return kPool->GetFreeElement();
}

std::vector<BaseBarrier*> BarrierManager::ActiveBarriers() const {
    std::vector<BaseBarrier*> akBarriers;
    akBarriers.reserve(m_akActiveBarriers.size());
    for (const auto& r : m_akActiveBarriers)
        if (BaseBarrier* b = r.Get()) akBarriers.push_back(b);
    return akBarriers;
}

void BarrierManager::OnTowerPlaced(BaseTower* kTower, Slot* kSlot) {
    if (!kTower || !kSlot) return;
    const eTowerType eKind = kTower->TowerType();
    if (BarrierTypeOf(eKind) == eBarrierType::INVALID) return;
    for (const auto& rLinked : kSlot->Links()) {
        Slot* kLinked = rLinked.Get();
        const auto* kOther = kLinked ? dynamic_cast<const BaseTower*>(kLinked->Tower()) : nullptr;
        if (!kOther || kOther == kTower || kOther->TowerType() != eKind) continue;
        BaseBarrier* kBarrier = GetTowerBarrier(eKind);
        if (!kBarrier) {
            engine::Log::Error("BarrierManager - OnTowerPlaced(). No barrier could be made for the pair");
            continue;
        }
        kBarrier->Activate({kSlot, kLinked});
        m_akActiveBarriers.emplace_back(kBarrier);
    }
}

void BarrierManager::OnTowerRemoved(BaseTower* kTower, Slot* kSlot) {
    (void)kSlot;
    if (!kTower || BarrierTypeOf(kTower->TowerType()) == eBarrierType::INVALID) return;
    for (std::size_t i = m_akActiveBarriers.size(); i-- > 0;) {
        BaseBarrier* b = m_akActiveBarriers[i].Get();
        if (b && b->IsBarrierValid()) continue;
        if (b) b->Deactivate();
        m_akActiveBarriers.erase(m_akActiveBarriers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BarrierManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    for (const auto& r : m_akActiveBarriers)
        if (BaseBarrier* b = r.Get()) b->Deactivate();
    m_akActiveBarriers.clear();
}

}  // namespace duskmere
