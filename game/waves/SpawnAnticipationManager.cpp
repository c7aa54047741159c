/*
 * Keeps two warnings for each sector, one ordinary and one for Misstep, and drives them from the
 * spawner's events. A wave start shows one warning for each sector in use, an enemy spawn hides
 * the one for its sector and kind, and a wave end switches all of them off. Both arrays are
 * indexed by sector value, so a sector is checked with IsSector before Index is used. Positions
 * come in through SetPosition and have to be there before the wave starts.
 */
#include "game/waves/SpawnAnticipationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/IGameplayManager.h"
#include "game/core/LevelData.h"
#include "game/waves/SpawnAnticipation.h"
#include "game/waves/SpawnManager.h"
#include "game/waves/SpawnPoint.h"

namespace duskmere {

namespace {
// Rejects NONE (-1) and COUNT (6), leaving 0 to 5.
bool IsSector(SpawnAnticipationCardinal e) {
    return e >= SpawnAnticipationCardinal::North_West && e < SpawnAnticipationCardinal::COUNT;
}
// Valid only after IsSector: NONE would turn into a huge unsigned index.
std::size_t Index(SpawnAnticipationCardinal e) { return static_cast<std::size_t>(e); }
}  // namespace

void SpawnAnticipationManager::OnCreate() {
    engine::Engine& e = GetEngine();
    if (!m_kGameplayManager) m_kGameplayManager = e.Scenes().FindFirst<IGameplayManager>();
    if (!m_kSpawnManager) m_kSpawnManager = e.Scenes().FindFirst<SpawnManager>();
    engine::Transform* tParent = m_kAnticipationParent.Get() ? m_kAnticipationParent.Get() : GetTransform();
    // Fills one array with copies of its template. A missing template is logged and leaves that
    // array's slots empty, which the other methods skip, while the other kind is still built.
    auto make = [&](const engine::Ref<SpawnAnticipation>& kMold, auto& akInto, const char* sWhich) {
        SpawnAnticipation* kTemplate = kMold.Get();
        if (!kTemplate) {
            engine::Log::Error("SpawnAnticipationManager - OnCreate(). There is no {} warning template", sWhich);
            return;
        }
        for (auto& kSlot : akInto) {
            engine::GameObject* o = e.Instantiate(*kTemplate->GetGameObject(), tParent);
            kSlot = o ? o->GetComponent<SpawnAnticipation>() : nullptr;
            // Copies start switched off, so nothing is seen before the first wave asks for it.
            if (o) o->SetActive(false);
        }
    };
    make(m_kAnticipationMold, m_akAnticipations, "ordinary");
    make(m_kAnticipationMisstepMold, m_akAnticipationsMisstep, "friendly-creature");
}

void SpawnAnticipationManager::OnEnable() {
    if (SpawnManager* s = m_kSpawnManager.Get()) {
        s->OnWaveStarted.Subscribe(this, &SpawnAnticipationManager::OnWaveStarted);
        s->OnWaveFinished.Subscribe(this, &SpawnAnticipationManager::OnWaveFinished);
        s->OnEnemySpawn.Subscribe(this, &SpawnAnticipationManager::OnEnemySpawn);
        // Kept apart from m_kSpawnManager so that OnDisable detaches from the same object, even if
        // the reference has been changed since; the controller below is treated alike.
        m_kSubscribedSpawner = s;
    }
    if (IGameplayManager* gm = m_kGameplayManager.Get()) {
        gm->OnPause.Subscribe(this, &SpawnAnticipationManager::OnPause);
        gm->OnResume.Subscribe(this, &SpawnAnticipationManager::OnResume);
        m_kSubscribedController = gm;
    }
}

void SpawnAnticipationManager::OnDisable() {
    if (SpawnManager* s = m_kSubscribedSpawner.Get()) {
        s->OnWaveStarted.Unsubscribe(this, &SpawnAnticipationManager::OnWaveStarted);
        s->OnWaveFinished.Unsubscribe(this, &SpawnAnticipationManager::OnWaveFinished);
        s->OnEnemySpawn.Unsubscribe(this, &SpawnAnticipationManager::OnEnemySpawn);
    }
    if (IGameplayManager* gm = m_kSubscribedController.Get()) {
        gm->OnPause.Unsubscribe(this, &SpawnAnticipationManager::OnPause);
        gm->OnResume.Unsubscribe(this, &SpawnAnticipationManager::OnResume);
    }
    m_kSubscribedSpawner = nullptr;
    m_kSubscribedController = nullptr;
}

void SpawnAnticipationManager::SetPosition(SpawnAnticipationCardinal eCardinal, engine::Vector3 vPos) {
    if (!IsSector(eCardinal)) return;
    // Both kinds get the position, as either may be the one shown in a given wave. A visible
    // warning does not move until its next Show.
    for (auto* akArray : {&m_akAnticipations, &m_akAnticipationsMisstep})
        if (SpawnAnticipation* a = (*akArray)[Index(eCardinal)].Get()) a->SetWorldPosition(vPos);
}

// Returns null for a value that is not a sector and for an empty slot, so callers must check the
// result.
SpawnAnticipation* SpawnAnticipationManager::Anticipation(SpawnAnticipationCardinal eCardinal, bool bMisstep) const {
    if (!IsSector(eCardinal)) return nullptr;
    return (bMisstep ? m_akAnticipationsMisstep : m_akAnticipations)[Index(eCardinal)].Get();
}

void SpawnAnticipationManager::DeactivateAll() {
    for (auto* akArray : {&m_akAnticipations, &m_akAnticipationsMisstep})
        for (const auto& r : *akArray)
            if (SpawnAnticipation* a = r.Get()) a->GetGameObject()->SetActive(false);
}

void SpawnAnticipationManager::OnWaveStarted(int) {
    // Leftovers of the previous wave go first. Switching a warning off also ends any fade under
    // way, which would otherwise make it ignore the Show below.
    DeactivateAll();
    const SpawnManager* kSpawner = m_kSpawnManager.Get();
    const LevelWaveData* kWave = kSpawner ? kSpawner->CurrentWave() : nullptr;
    if (!kWave) return;
    // Sectors in order of first appearance; a sector a friendly creature comes through
    // shows only that warning.
    std::array<SpawnAnticipationCardinal, mk_iSectors> aeOrder{};
    // Cannot pass the end of aeOrder, since abSeen lets each sector in only once.
    std::size_t uCount = 0;
    std::array<bool, mk_iSectors> abSeen{}, abMisstep{};
    for (const LevelSpawnData& kEntry : kWave->Spawns()) {
        const SpawnPoint* kPoint = kSpawner->GetSpawnPoint(kEntry.Point());
        const SpawnAnticipationCardinal eSector = kPoint ? kPoint->Cardinal() : SpawnAnticipationCardinal::NONE;
        if (!IsSector(eSector)) continue;
        if (!abSeen[Index(eSector)]) {
            abSeen[Index(eSector)] = true;
            aeOrder[uCount++] = eSector;
        }
        // One Misstep entry is enough to mark the sector, wherever it comes in the wave. West
        // ordinary, East ordinary, West Misstep gives the order West, East, with the friendly
        // warning for West.
        if (kEntry.Enemy() == eEnemyType::Misstep) abMisstep[Index(eSector)] = true;
    }
    // Shown in a second pass because a later entry can still change which warning a sector needs.
    for (std::size_t i = 0; i < uCount; ++i)
        if (SpawnAnticipation* a = Anticipation(aeOrder[i], abMisstep[Index(aeOrder[i])])) a->Show();
}

void SpawnAnticipationManager::OnEnemySpawn(eEnemyType eEnemy, SpawnPoint* kSpawnpoint) {
    if (!kSpawnpoint) return;
    // In a sector showing the friendly warning, an ordinary enemy addresses the ordinary one,
    // which is off and ignores the call; the friendly warning stays until a Misstep spawns there
    // or the wave ends.
    if (SpawnAnticipation* a = Anticipation(kSpawnpoint->Cardinal(), eEnemy == eEnemyType::Misstep)) a->Hide();
}

void SpawnAnticipationManager::OnWaveFinished(int) { DeactivateAll(); }

// Reacts to each kind of pause, not just the menu.
void SpawnAnticipationManager::OnPause(eGameplayPauses) {
    for (auto* akArray : {&m_akAnticipations, &m_akAnticipationsMisstep})
        for (const auto& r : *akArray)
            if (SpawnAnticipation* a = r.Get()) a->Pause();
}

void SpawnAnticipationManager::OnResume(eGameplayPauses) {
    for (auto* akArray : {&m_akAnticipations, &m_akAnticipationsMisstep})
        for (const auto& r : *akArray)
            if (SpawnAnticipation* a = r.Get()) a->Resume();
}

}  // namespace duskmere
