#include "framework/calyx/fx/FXManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace calyx {

using engine::ParticleSystem;
using engine::Ref;
using engine::Transform;

namespace {

// Where an effect was, so it can be put back after a detour under another parent.
struct Placement {
    Ref<Transform> tParent;
    engine::Vector3 vLocalPosition;
    engine::Quaternion qLocalRotation;

    explicit Placement(const Transform& t)
        : tParent(t.Parent()), vLocalPosition(t.LocalPosition()), qLocalRotation(t.LocalRotation()) {}
    void RestoreUnder(Transform& t, Transform* tNewParent) const {
        t.SetParent(tNewParent, false);
        t.SetLocalPosition(vLocalPosition);
        t.SetLocalRotation(qLocalRotation);
    }
};

// Waits on this are frame loops, not predicate waits: GCC 12 destroys the captured state of
// a co_await operand twice.
bool AliveAndActive(const Ref<ParticleSystem>& k) {
    ParticleSystem* p = k.Get();
    return p && p->IsAlive() && p->GetGameObject()->ActiveInHierarchy();
}

// A multiplier that is not positive would freeze the particles and the wait with them.
float SafeMultiplier(float fSpeedMul, const char* sOperation) {
    if (fSpeedMul > 0) return fSpeedMul;
    engine::Log::Warning("FXManager - {}(). Simulation speed multiplier {} is not positive; using 1", sOperation,
                         fSpeedMul);
    return 1.0f;
}

// Unfreezes without starting a new emission cycle on an effect that was already stopping.
void Unpause(ParticleSystem& k) {
    if (!k.IsPaused()) return;
    const bool bWasEmitting = k.IsEmitting();
    k.Play();
    if (!bWasEmitting) k.Stop();
}

template <class Fn>
void ForSystems(ParticleSystem* kSystem, bool bChildren, Fn&& fn) {
    if (!kSystem) return;
    if (!bChildren) {
        fn(*kSystem);
        return;
    }
    for (ParticleSystem* k : kSystem->GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*k);
}

}  // namespace

FXManager::~FXManager() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void FXManager::OnCreate() {
    if (!ms_kInstance) ms_kInstance = this;
}

void FXManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void FXManager::Track(ParticleSystem* kEffect) { m_akRunning.emplace_back(kEffect); }

void FXManager::Untrack(ParticleSystem* kEffect) {
    auto it = std::find_if(m_akRunning.begin(), m_akRunning.end(),
                           [&](const Ref<ParticleSystem>& r) { return r.Raw() == kEffect; });
    if (it != m_akRunning.end()) m_akRunning.erase(it);
    std::erase_if(m_akRunning, [](const Ref<ParticleSystem>& r) { return !r; });
}

std::size_t FXManager::RunningEffects() const {
    return static_cast<std::size_t>(
        std::count_if(m_akRunning.begin(), m_akRunning.end(), [](const Ref<ParticleSystem>& r) { return bool(r); }));
}

// ---- play ------------------------------------------------------------------------------

engine::RoutineHandle FXManager::StartPlay(ParticleSystem* kEffect, PlayArgs kArgs, Callback fnCallback) {
    if (!kEffect) {
        engine::Log::Error("FXManager - PlayAndDisableAtDeath(). The ParticleSystem can't be null");
        return {};
    }
    if (kEffect->Loop()) {
        engine::Log::Error("FXManager - PlayAndDisableAtDeath(). The ParticleSystem can't be loop");
        return {};
    }
    FXManager* k = ms_kInstance;
    if (!k) return {};
    return k->StartRoutine(k->PlayRoutine(kEffect, kArgs, std::move(fnCallback)));
}

engine::Routine FXManager::PlayRoutine(Ref<ParticleSystem> kEffect, PlayArgs kArgs, Callback fnCallback) {
    engine::GameObject* o = kEffect->GetGameObject();
    if (!o->ActiveSelf()) o->SetActive(true);
    Transform* t = o->GetTransform();
    const Placement kFormer(*t);
    Transform* tRoot = kArgs.bRootIsOwnParent ? t->Parent() : kArgs.tRoot;
    const bool bMoved = tRoot != t->Parent();
    if (bMoved) t->SetParent(tRoot, kArgs.bWorldPositionStays);
    if (kArgs.iSiblingOrder >= 0) t->SetSiblingIndex(kArgs.iSiblingOrder);
    kEffect->Play();

    Track(kEffect.Get());
    if (kArgs.bIsUI)
        co_await engine::Seconds(kEffect->Duration());
    else
        while (AliveAndActive(kEffect)) co_await engine::NextFrame();
    Untrack(kEffect.Raw());

    ParticleSystem* kDone = kEffect.Get();
    if (!kDone) co_return;
    if (bMoved) kFormer.RestoreUnder(*kDone->GetTransform(), kFormer.tParent.Get());
    if (kArgs.bDisableAtDeath) kDone->GetGameObject()->SetActive(false);
    if (fnCallback) fnCallback(kDone);
}

engine::RoutineHandle FXManager::PlayAndDisableAtDeath(ParticleSystem* kEffect) {
    return StartPlay(kEffect, PlayArgs{}, {});
}

engine::RoutineHandle FXManager::PlayAndDisableAtDeath(ParticleSystem* kEffect, Callback fnCallback) {
    return StartPlay(kEffect, PlayArgs{}, std::move(fnCallback));
}

engine::RoutineHandle FXManager::PlayAndDisableAtDeath(ParticleSystem* kEffect, Transform* tRoot) {
    return PlayAndDisableAtDeath(kEffect, tRoot, Callback{}, true);
}

engine::RoutineHandle FXManager::PlayAndDisableAtDeath(ParticleSystem* kEffect, Transform* tRoot, Callback fnCallback) {
    return PlayAndDisableAtDeath(kEffect, tRoot, std::move(fnCallback), true);
}

engine::RoutineHandle FXManager::PlayAndDisableAtDeath(ParticleSystem* kEffect, Transform* tRoot,
                                                       bool bWorldPositionStays, bool bIsUI, int iSiblingOrder) {
    return PlayAndDisableAtDeath(kEffect, tRoot, Callback{}, bWorldPositionStays, bIsUI, iSiblingOrder);
}

engine::RoutineHandle FXManager::PlayAndDisableAtDeath(ParticleSystem* kEffect, Transform* tRoot, Callback fnCallback,
                                                       bool bWorldPositionStays, bool bIsUI, int iSiblingOrder) {
    PlayArgs kArgs;
    kArgs.tRoot = tRoot;
    kArgs.bRootIsOwnParent = false;
    kArgs.bWorldPositionStays = bWorldPositionStays;
    kArgs.bIsUI = bIsUI;
    kArgs.iSiblingOrder = iSiblingOrder;
    return StartPlay(kEffect, kArgs, std::move(fnCallback));
}

engine::RoutineHandle FXManager::PlayDetachetdAndDisableAtDeath(ParticleSystem* kEffect, bool bWorldPositionStays,
                                                                Callback fnCallback) {
    return PlayAndDisableAtDeath(kEffect, nullptr, std::move(fnCallback), bWorldPositionStays);
}

engine::RoutineHandle FXManager::PlayDetachetdAndDisableAtDeath(ParticleSystem* kEffect, Callback fnCallback) {
    return PlayDetachetdAndDisableAtDeath(kEffect, true, std::move(fnCallback));
}

// ---- stop ------------------------------------------------------------------------------

engine::RoutineHandle FXManager::StartStop(ParticleSystem* kEffect, StopArgs kArgs, Callback fnCallback) {
    if (!kEffect) {
        engine::Log::Error("FXManager - StopAndDisableAtDeath(). The ParticleSystem can't be null");
        return {};
    }
    FXManager* k = ms_kInstance;
    if (!k) return {};
    kArgs.fSpeedMul = SafeMultiplier(kArgs.fSpeedMul, "StopAndDisableAtDeath");
    return k->StartRoutine(k->StopRoutineBody(kEffect, kArgs, std::move(fnCallback)));
}

engine::Routine FXManager::StopRoutineBody(Ref<ParticleSystem> kEffect, StopArgs kArgs, Callback fnCallback) {
    engine::GameObject* o = kEffect->GetGameObject();
    if (!o->ActiveSelf()) co_return;
    Transform* t = o->GetTransform();
    const Placement kFormer(*t);
    bool bMoved = false;
    if (kEffect->IsPlaying()) {
        Transform* tRoot = kArgs.bRootIsOwnParent ? t->Parent() : kArgs.tRoot;
        if (tRoot != t->Parent()) {
            t->SetParent(tRoot, kArgs.bWorldPositionStays);
            bMoved = true;
        }
        kEffect->Stop();
        kEffect->SetSimulationSpeed(kEffect->SimulationSpeed() * kArgs.fSpeedMul);
        Track(kEffect.Get());
        while (AliveAndActive(kEffect)) co_await engine::NextFrame();
        Untrack(kEffect.Raw());
        if (ParticleSystem* k = kEffect.Get()) k->SetSimulationSpeed(k->SimulationSpeed() / kArgs.fSpeedMul);
    }
    ParticleSystem* kDone = kEffect.Get();
    if (!kDone) co_return;
    if (kArgs.tNewParent)
        kFormer.RestoreUnder(*kDone->GetTransform(), kArgs.tNewParent);
    else if (bMoved)
        kFormer.RestoreUnder(*kDone->GetTransform(), kFormer.tParent.Get());
    if (kArgs.bDisableAtDeath) kDone->GetGameObject()->SetActive(false);
    if (fnCallback) fnCallback(kDone);
}

engine::RoutineHandle FXManager::StopAndDisableAtDeath(ParticleSystem* kEffect, float fSpeedMul, Callback fnCallback) {
    StopArgs kArgs;
    kArgs.fSpeedMul = fSpeedMul;
    return StartStop(kEffect, kArgs, std::move(fnCallback));
}

engine::RoutineHandle FXManager::StopAndDisableAtDeath(ParticleSystem* kEffect, Callback fnCallback) {
    return StopAndDisableAtDeath(kEffect, 1.0f, std::move(fnCallback));
}

engine::RoutineHandle FXManager::StopDetachetdAndReattach(ParticleSystem* kEffect, Transform* tRoot,
                                                          Transform* tNewParent, Callback fnCallback) {
    StopArgs kArgs;
    kArgs.tRoot = tRoot;
    kArgs.bRootIsOwnParent = false;
    kArgs.tNewParent = tNewParent;
    return StartStop(kEffect, kArgs, std::move(fnCallback));
}

engine::RoutineHandle FXManager::StopDetachetdAndReattach(ParticleSystem* kEffect, Transform* tRoot,
                                                          Transform* tNewParent, float fSpeedMul) {
    StopArgs kArgs;
    kArgs.tRoot = tRoot;
    kArgs.bRootIsOwnParent = false;
    kArgs.tNewParent = tNewParent;
    kArgs.fSpeedMul = fSpeedMul;
    return StartStop(kEffect, kArgs, {});
}

engine::RoutineHandle FXManager::StopWithSimulationSpeedMul(ParticleSystem* kEffect, float fSpeedMul,
                                                            Callback fnCallback) {
    StopArgs kArgs;
    kArgs.fSpeedMul = fSpeedMul;
    kArgs.bDisableAtDeath = false;
    return StartStop(kEffect, kArgs, std::move(fnCallback));
}

engine::RoutineHandle FXManager::StopAll(const std::vector<ParticleSystem*>& akEffects, float fSpeedMul,
                                         DoneCallback fnCallback) {
    FXManager* k = ms_kInstance;
    if (!k) return {};
    std::vector<Ref<ParticleSystem>> aRefs;
    for (ParticleSystem* p : akEffects)
        if (p) aRefs.emplace_back(p);
    return k->StartRoutine(k->StopAllRoutine(std::move(aRefs), SafeMultiplier(fSpeedMul, "StopAll"), std::move(fnCallback)));
}

engine::Routine FXManager::StopAllRoutine(std::vector<Ref<ParticleSystem>> akEffects, float fSpeedMul,
                                          DoneCallback fnCallback) {
    for (const auto& r : akEffects) {
        r->Stop();
        r->SetSimulationSpeed(r->SimulationSpeed() * fSpeedMul);
        Track(r.Get());
    }
    for (const auto& r : akEffects) {
        while (AliveAndActive(r)) co_await engine::NextFrame();
        Untrack(r.Raw());
        if (ParticleSystem* p = r.Get()) p->SetSimulationSpeed(p->SimulationSpeed() / fSpeedMul);
    }
    if (fnCallback) fnCallback();
}

engine::RoutineHandle FXManager::StopInChildren(engine::GameObject* oObject, float fSpeedMul, DoneCallback fnCallback) {
    if (!oObject) return {};
    std::vector<ParticleSystem*> aSystems = oObject->GetComponentsInChildren<ParticleSystem>();
    if (!fnCallback && fSpeedMul == 1.0f) {
        for (ParticleSystem* p : aSystems) p->Stop();
        return {};
    }
    return StopAll(aSystems, fSpeedMul, std::move(fnCallback));
}

void FXManager::PlayInChildren(engine::GameObject* oObject) {
    if (!oObject) return;
    for (ParticleSystem* p : oObject->GetComponentsInChildren<ParticleSystem>()) p->Play();
}

// ---- pause -----------------------------------------------------------------------------

void FXManager::PauseInChildren(engine::GameObject* oObject) {
    if (!oObject) return;
    for (ParticleSystem* p : oObject->GetComponentsInChildren<ParticleSystem>(true))
        if (p->IsAlive() && !p->IsPaused()) p->Pause();
}

void FXManager::ResumeInChildren(engine::GameObject* oObject) {
    if (!oObject) return;
    for (ParticleSystem* p : oObject->GetComponentsInChildren<ParticleSystem>(true)) Unpause(*p);
}

void FXManager::PauseAll() {
    FXManager* k = ms_kInstance;
    if (!k) return;
    for (const auto& r : k->m_akRunning)
        if (ParticleSystem* p = r.Get(); p && !p->IsPaused()) {
            p->Pause();
            k->m_akPausedByManager.push_back(r);
        }
}

void FXManager::ResumeAll() {
    FXManager* k = ms_kInstance;
    if (!k) return;
    std::vector<Ref<ParticleSystem>> aPaused;
    aPaused.swap(k->m_akPausedByManager);
    for (const auto& r : aPaused)
        if (ParticleSystem* p = r.Get()) Unpause(*p);
}

// ---- settings --------------------------------------------------------------------------

void FXManager::ChangeColor(ParticleSystem* kSystem, engine::Color cColor, bool bChildren) {
    ForSystems(kSystem, bChildren, [&](ParticleSystem& p) { p.SetStartColor(cColor); });
}

void FXManager::ChangeColor(ParticleSystem* kSystem, engine::Color cFrom, engine::Color cTo, bool bChildren) {
    ForSystems(kSystem, bChildren, [&](ParticleSystem& p) { p.SetStartColor(cFrom, cTo); });
}

void FXManager::ChangeSimulationSpeed(ParticleSystem* kSystem, float fSpeed, bool bChildren) {
    ForSystems(kSystem, bChildren, [&](ParticleSystem& p) { p.SetSimulationSpeed(fSpeed); });
}

void FXManager::ChangeStartSize(ParticleSystem* kSystem, float fSize, bool bChildren) {
    ForSystems(kSystem, bChildren, [&](ParticleSystem& p) { p.SetStartSize(fSize); });
}

void FXManager::ChangeStartSizeMultiplier(ParticleSystem* kSystem, float fMultiplier, bool bChildren) {
    ForSystems(kSystem, bChildren, [&](ParticleSystem& p) { p.SetStartSizeMultiplier(fMultiplier); });
}

void FXManager::ChangeStartLifetime(ParticleSystem* kSystem, float fLifetime, bool bChildren) {
    ForSystems(kSystem, bChildren, [&](ParticleSystem& p) { p.SetStartLifetime(fLifetime); });
}

// ---- routines --------------------------------------------------------------------------

engine::RoutineHandle FXManager::HostRoutine(engine::Routine kRoutine) {
    return ms_kInstance ? ms_kInstance->StartRoutine(std::move(kRoutine)) : engine::RoutineHandle{};
}

void FXManager::StopRoutine(const engine::RoutineHandle& hRoutine) {
    if (ms_kInstance) ms_kInstance->engine::Component::StopRoutine(hRoutine);
}

}  // namespace calyx
