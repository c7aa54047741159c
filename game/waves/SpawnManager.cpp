#include "game/waves/SpawnManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/IGameplayManager.h"
#include "game/core/IMatchStore.h"
#include "game/core/LevelData.h"
#include "game/enemies/EnemyManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/waves/SpawnPoint.h"

namespace duskmere {

void SpawnManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    m_dSpawnPoints.clear();
    IGameplayManager* gm = GameplayManager();
    if (!gm) {
        engine::Log::Error("SpawnManager - OnCreate(). There is no match controller; no waves will spawn.");
        return;
    }
    if (!m_kEnemyManager) m_kEnemyManager = gm->EnemyManager();
    if (!m_kMatchStoreManager) m_kMatchStoreManager = gm->MatchStoreManager();
    m_kLevelData = &gm->LevelData();
    m_iTotalWaves = static_cast<int>(m_kLevelData->Waves().size());
}

void SpawnManager::RegisterSpawnPoint(SpawnPoint* oPoint, int iID) {
    if (!oPoint) return;
    if (m_dSpawnPoints.count(iID) && m_dSpawnPoints[iID].Get() && m_dSpawnPoints[iID].Get() != oPoint)
        engine::Log::Warning("SpawnManager - RegisterSpawnPoint(). Spawn point id {} is registered twice", iID);
    m_dSpawnPoints[iID] = oPoint;
}

SpawnPoint* SpawnManager::GetSpawnPoint(int iID) const {
    auto it = m_dSpawnPoints.find(iID);
    return it != m_dSpawnPoints.end() ? it->second.Get() : nullptr;
}

float SpawnManager::GameTimer() const {
    const IGameplayManager* gm = GameplayManager();
    return gm ? gm->GameTimer() : 0.0f;
}

void SpawnManager::OnMatchStart() {
    BaseGameplayManager::OnMatchStart();
    if (!m_kLevelData) return;
    StartRoutine(SpawnRoutine());
}

void SpawnManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    StopAllRoutines();
}

engine::Routine SpawnManager::SpawnRoutine() {
    m_fTimeToWait = 0;
    m_bIsSpawning = true;
    const auto& akWaves = m_kLevelData->Waves();
    const int iWaves = static_cast<int>(akWaves.size());
    // The match clock is read once per frame; a wait already due goes on at once. Frame
    // loops rather than predicate waits: GCC 12 destroys a co_await operand's captured
    // state twice.
    auto notDue = [this] { return m_fTimeToWait > GameTimer(); };

    for (int w = 0;; ++w) {
        if (w >= iWaves) {
            const IGameplayManager* gm = GameplayManager();
            engine::Log::Debug("Spawn of level {0} COMPLETED", gm ? gm->Level() : 0);
            m_bIsSpawning = false;
            co_return;
        }
        const LevelWaveData& kWave = akWaves[static_cast<std::size_t>(w)];
        m_iCurrentWaveID = w;
        m_kCurrentWave = &kWave;
        CheckSlotUnlock();

        if (kWave.Delay() > 0) {
            engine::Log::Debug("Spawn! Wave {0} anticipation of {1}", w, kWave.Delay());
            m_fTimeToWait = GameTimer() + kWave.Delay();
            OnWavePreparationStarted.Raise(w);
            while (notDue()) co_await engine::NextFrame();
        } else {
            co_await engine::EndOfFrame();
        }

        engine::Log::Debug("Spawn! Wave {0} STARTED", w);
        OnWaveStarted.Raise(w);
        if (w == iWaves - 1) OnFinalWave.Raise();

        const auto& akSpawns = kWave.Spawns();
        for (const LevelSpawnData& kEntry : akSpawns) {
            m_fTimeToWait += kEntry.Delay();
            while (notDue()) co_await engine::NextFrame();
            SpawnEntry(w, kEntry);
        }
        engine::Log::Debug("Spawn! Wave {0} COMPLETED", w);
        OnWaveFinished.Raise(w);
    }
}

void SpawnManager::SpawnEntry(int iWave, const LevelSpawnData& kEntry) {
    const eEnemyType eKind = kEntry.Enemy();
    engine::Log::Debug("Spawn! Wave {0} Enemy {1} from {2}", iWave, ToString(eKind), kEntry.Point());
    if (!DataManager::HasSeenEnemy(eKind)) {
        DataManager::EnemySeen(eKind);
        OnEnemyUnlock.Raise(eKind);
    }
    SpawnPoint* oPoint = GetSpawnPoint(kEntry.Point());
    if (!oPoint) {
        engine::Log::Error("SpawnManager - SpawnEntry(). There is no spawn point {}", kEntry.Point());
        return;
    }
    if (duskmere::EnemyManager* kEnemies = m_kEnemyManager.Get())
        kEnemies->SpawnEnemyOnPoint(*oPoint, eKind);
    else
        engine::Log::Error("SpawnManager - SpawnEntry(). There is no enemy manager");
    OnEnemySpawn.Raise(eKind, oPoint);
}

void SpawnManager::SkipWait() {
    const float fNow = GameTimer();
    const float fRemaining = std::max(m_fTimeToWait - fNow, 0.0f);
    const float fRate = m_kLevelData ? m_kLevelData->MoneyPerSkipSecond() : 0.0f;
    // The match clock sums frame deltas, so a whole number of coins can arrive with a
    // hair of float noise above it; that hair must not round up to one coin more.
    const int iCoins = static_cast<int>(std::ceil(fRemaining * fRate - 1e-4f));
    if (iCoins >= 1) {
        if (IMatchStore* kStore = m_kMatchStoreManager.Get())
            kStore->EarnMoney(iCoins);
        else
            engine::Log::Error("SpawnManager - SkipWait(). There is no match store to pay the skip");
    }
    m_fTimeToWait = fNow;
}

void SpawnManager::CheckSlotUnlock() {
    if (!m_kLevelData) return;
    const IGameplayManager* gm = GameplayManager();
    const duskmere::CirclesManager* kCircles = gm ? gm->CirclesManager() : nullptr;
    const auto& akRings = m_kLevelData->CircleSlots();
    for (std::size_t i = 0; i < akRings.size(); ++i) {
        for (const LevelSlotData& kSlot : akRings[i].Slots()) {
            if (kSlot.Wave() != m_iCurrentWaveID) continue;
            engine::Log::Debug("Slot! Wave {0} slot {1} from circle {2}", kSlot.Wave(), kSlot.SlotID(), i);
            Circle* kCircle = nullptr;
            if (kCircles && i < kCircles->Circles().size()) kCircle = kCircles->Circles()[i].Get();
            SlotsManager* kSlots = kCircle ? kCircle->SlotsManager() : nullptr;
            if (!kSlots) {
                engine::Log::Error("SpawnManager - CheckSlotUnlock(). Ring {} has no slots to unlock", i);
                continue;
            }
            kSlots->UnlockSlot(kSlot.SlotID());
            OnSlotUnlock.Raise(kSlots->GetSlot(kSlot.SlotID()));
        }
    }
}

}  // namespace duskmere
