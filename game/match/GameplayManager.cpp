#include "game/match/GameplayManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/match/LevelDataManager.h"
#include "game/match/LoadingData.h"
#include "game/profile/DataManager.h"

namespace duskmere {
namespace {

const duskmere::LevelData& EmptyLevel() {
    static const duskmere::LevelData kEmpty;
    return kEmpty;
}

}  // namespace

GameplayManager::GameplayManager() = default;

const duskmere::LevelData& GameplayManager::LevelData() const { return m_kLevelData ? *m_kLevelData : EmptyLevel(); }

engine::Vector3 GameplayManager::EnemyTarget() const {
    engine::Transform* tCenter = m_tCenter.Get();
    return tCenter ? tCenter->Position() : engine::Vector3{};
}

bool GameplayManager::IsInFastForward() const { return GetEngine().Time().TimeScale() != 1.0f; }

void GameplayManager::OnCreate() {
    // Bodrin stays hidden until the rings exist.
    if (engine::GameObject* oBase = PlayerBaseObject()) oBase->SetActive(false);

    m_iLevel = LoadingData::Of(GetEngine()).GameplayLevel();
    const std::vector<duskmere::LevelData>& akLevels = LevelDataManager::Levels();
    if (m_iLevel >= 0 && static_cast<std::size_t>(m_iLevel) < akLevels.size()) {
        m_kLevelData = &akLevels[static_cast<std::size_t>(m_iLevel)];
    } else {
        engine::Log::Error("GameplayManager - OnCreate(). Level {} is not in the level list ({} levels)", m_iLevel,
                           akLevels.size());
        m_kLevelData = nullptr;
    }
    m_iWorld = static_cast<int>(std::floor(static_cast<float>(m_iLevel) * 0.25f));
    StartRoutine(BackgroundLoading());
}

engine::Routine GameplayManager::BackgroundLoading() {
    m_bIsLoading = true;
    if (!m_kLevelData) co_return;  // nothing to load; the match never becomes ready
    m_kAsyncOperation = GetEngine().Scenes().LoadAsync(m_kLevelData->BackgroundLevelName(), engine::LoadMode::Additive);
    co_await engine::Until([this] { return m_kAsyncOperation->IsDone(); });
    if (m_kAsyncOperation->Failed()) {
        engine::Log::Error("GameplayManager - BackgroundLoading(). Can't load the board scene \"{}\"",
                           m_kLevelData->BackgroundLevelName());
        co_return;
    }
    co_await engine::Until([this] { return IsInnerRingReady() && AreManagersLoaded(); });

    engine::Transform* tRing = InnerRing();
    if (engine::GameObject* oBase = PlayerBaseObject()) {
        engine::Transform* tBase = oBase->GetTransform();
        if (engine::Transform* tMonster = InnerRingMonsterPos()) tBase->SetPosition(tMonster->Position());
        if (tRing) tBase->SetParent(tRing, true);
        oBase->SetActive(true);
        m_tCenter = tBase;
    }
    m_bIsLoading = false;
}

void GameplayManager::InitialSetup() { m_iLives = LevelData().Lives(); }

void GameplayManager::StartMatch() {
    m_iLives = LevelData().Lives();
    m_bMatchRunning = true;
    OnMatchStart.Raise();
    // A subscriber may have ended the match or disabled the controller.
    if (IsActiveAndEnabled()) StartRoutine(MatchRoutine());
}

engine::Routine GameplayManager::MatchRoutine() {
    m_fGameTimer = 0;
    for (;;) {
        if (!IsSpawnerSpawning() && !HasActiveEnemies()) {
            Success();
            co_return;
        }
        if (m_eCurrentPause == eGameplayPauses::NONE) m_fGameTimer += GetEngine().Time().DeltaTime();
        co_await engine::NextFrame();
    }
}

void GameplayManager::Pause(eGameplayPauses ePause) {
    if (m_eCurrentPause != eGameplayPauses::NONE || ePause == eGameplayPauses::Pause) {
        if (ePause == eGameplayPauses::Pause) {
            if (IsInFastForward()) NormalTimeScale();
        } else if (ePause == eGameplayPauses::Tactic) {
            return;
        }
    }
    m_eCurrentPause = ePause;
    OnPause.Raise(ePause);
}

void GameplayManager::Resume(eGameplayPauses ePause) {
    if (ePause != m_eCurrentPause) return;
    OnResume.Raise(ePause);
    m_eCurrentPause = eGameplayPauses::NONE;
}

void GameplayManager::FastTimeScale() {
    GetEngine().Time().SetTimeScale(m_fFastForwardTimeScale);
    OnStartFastForward.Raise();
}

void GameplayManager::NormalTimeScale() {
    GetEngine().Time().SetTimeScale(1.0f);
    OnFinishFastForward.Raise();
}

void GameplayManager::ToggleFastForward() {
    if (GetEngine().Time().TimeScale() == 1.0f)
        FastTimeScale();
    else
        NormalTimeScale();
}

void GameplayManager::ChangeLife(int iChange) {
    m_iLives += iChange;
    OnLifeChanged.Raise(iChange);
    if (m_iLives <= 0) GameOver();
}

void GameplayManager::EnemyReachedCenter(eEnemyType eEnemy) {
    if (m_iLives < 0) return;
    OnEnemyReachedCenter.Raise(eEnemy);
    if (IsBossKind(eEnemy)) {
        ChangeLife(-m_iLives);
    } else if (eEnemy == eEnemyType::Misstep) {
        ChangeLife(EnemyDataManager::GetEnemy(eEnemy).Damage());
    } else {
        ChangeLife(-EnemyDataManager::GetEnemy(eEnemy).Damage());
    }
}

void GameplayManager::GameOver() {
    if (IsInFastForward()) NormalTimeScale();
    m_bMatchRunning = false;
    m_eEnded = eMatchEnd::GameOver;
    OnMatchEnd.Raise(false);
    StopAllRoutines();
}

void GameplayManager::Success() {
    if (IsInFastForward()) NormalTimeScale();
    m_bMatchRunning = false;
    m_eEnded = eMatchEnd::Success;
    OnMatchEnd.Raise(true);

    const int iStartLives = LevelData().Lives();
    const float fRatio = static_cast<float>(m_iLives) / static_cast<float>(iStartLives);
    for (std::size_t i = 0; i < m_afStarsLimits.size(); ++i)
        if (m_afStarsLimits[i] <= fRatio) m_iStars = static_cast<int>(i) + 1;

    DataManager::SetLevelStars(m_iLevel, static_cast<std::int16_t>(m_iStars));
    const eTowerType eUnlock = LevelData().TowerToUnlock();
    if (eUnlock != eTowerType::INVALID && !DataManager::IsTowerUnlocked(eUnlock)) {
        DataManager::UnlockTower(eUnlock);
        m_eTowerToUnlock = eUnlock;
    }
    const std::int32_t iNext = DataManager::NextLevel();
    if (iNext == m_iLevel && iNext < DataManager::Levels - 1) DataManager::SetNextLevel(iNext + 1);
    if (!DataManager::Save()) engine::Log::Warning("GameplayManager - Success(). The profile was not saved");
    StopAllRoutines();
}

}  // namespace duskmere
