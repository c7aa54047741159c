#pragma once
// Plays one-shot particle effects and stops them gracefully. An effect can be lifted out of
// its (moving) parent while it plays and is put back, and optionally deactivated, once its
// last particle has died, so a pooled effect returns to its owner's pool by itself.
// Static operations run their routines on the first effect manager alive.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"

namespace calyx {

class FXManager : public engine::Component {
public:
    using Callback = std::function<void(engine::ParticleSystem*)>;
    using DoneCallback = std::function<void()>;

    FXManager() = default;
    ~FXManager() override;

    static FXManager* Instance() { return ms_kInstance; }

    // ---- play once, then put back and deactivate ----
    // Play in place.
    static engine::RoutineHandle PlayAndDisableAtDeath(engine::ParticleSystem* kEffect);
    static engine::RoutineHandle PlayAndDisableAtDeath(engine::ParticleSystem* kEffect, Callback fnCallback);
    // Play under tRoot (null: the scene root), then back to the former parent.
    static engine::RoutineHandle PlayAndDisableAtDeath(engine::ParticleSystem* kEffect, engine::Transform* tRoot);
    static engine::RoutineHandle PlayAndDisableAtDeath(engine::ParticleSystem* kEffect, engine::Transform* tRoot,
                                                       Callback fnCallback);
    static engine::RoutineHandle PlayAndDisableAtDeath(engine::ParticleSystem* kEffect, engine::Transform* tRoot,
                                                       bool bWorldPositionStays, bool bIsUI = false,
                                                       int iSiblingOrder = -1);
    static engine::RoutineHandle PlayAndDisableAtDeath(engine::ParticleSystem* kEffect, engine::Transform* tRoot,
                                                       Callback fnCallback, bool bWorldPositionStays,
                                                       bool bIsUI = false, int iSiblingOrder = -1);
    // Play at the scene root, staying where it started while its parent moves on.
    static engine::RoutineHandle PlayDetachetdAndDisableAtDeath(engine::ParticleSystem* kEffect,
                                                                bool bWorldPositionStays = true,
                                                                Callback fnCallback = {});
    static engine::RoutineHandle PlayDetachetdAndDisableAtDeath(engine::ParticleSystem* kEffect, Callback fnCallback);

    // ---- stop ----
    // Stop emitting, let the live particles finish (aging fSpeedMul times faster), deactivate.
    static engine::RoutineHandle StopAndDisableAtDeath(engine::ParticleSystem* kEffect, float fSpeedMul = 1,
                                                       Callback fnCallback = {});
    static engine::RoutineHandle StopAndDisableAtDeath(engine::ParticleSystem* kEffect, Callback fnCallback);
    // Stop under tRoot (world placement kept), then attach to tNewParent and deactivate.
    static engine::RoutineHandle StopDetachetdAndReattach(engine::ParticleSystem* kEffect, engine::Transform* tRoot,
                                                          engine::Transform* tNewParent, Callback fnCallback);
    static engine::RoutineHandle StopDetachetdAndReattach(engine::ParticleSystem* kEffect, engine::Transform* tRoot,
                                                          engine::Transform* tNewParent, float fSpeedMul);
    // Stop with sped-up particles; the effect stays active.
    static engine::RoutineHandle StopWithSimulationSpeedMul(engine::ParticleSystem* kEffect, float fSpeedMul,
                                                            Callback fnCallback = {});
    // Stop several; the callback runs once all have died.
    static engine::RoutineHandle StopAll(const std::vector<engine::ParticleSystem*>& akEffects, float fSpeedMul = 1,
                                         DoneCallback fnCallback = {});
    // Every particle system under the object (itself included). Without a callback and at
    // speed 1 it just stops them.
    static engine::RoutineHandle StopInChildren(engine::GameObject* oObject, float fSpeedMul = 1,
                                                DoneCallback fnCallback = {});
    static void PlayInChildren(engine::GameObject* oObject);

    // ---- match pause ----
    // Freeze / unfreeze every particle system under the object (only the frozen ones resume).
    static void PauseInChildren(engine::GameObject* oObject);
    static void ResumeInChildren(engine::GameObject* oObject);
    // Freeze / unfreeze every effect the manager is playing or stopping right now.
    static void PauseAll();
    static void ResumeAll();

    // ---- settings ----
    static void ChangeColor(engine::ParticleSystem* kSystem, engine::Color cColor, bool bChildren = false);
    // A colour gradient: each particle takes a random blend of the two.
    static void ChangeColor(engine::ParticleSystem* kSystem, engine::Color cFrom, engine::Color cTo,
                            bool bChildren = false);
    static void ChangeSimulationSpeed(engine::ParticleSystem* kSystem, float fSpeed, bool bChildren = false);
    static void ChangeStartSize(engine::ParticleSystem* kSystem, float fSize, bool bChildren = false);
    static void ChangeStartSizeMultiplier(engine::ParticleSystem* kSystem, float fMultiplier, bool bChildren = false);
    static void ChangeStartLifetime(engine::ParticleSystem* kSystem, float fLifetime, bool bChildren = false);

    // ---- routines ----
    static engine::RoutineHandle HostRoutine(engine::Routine kRoutine);
    static void StopRoutine(const engine::RoutineHandle& hRoutine);

    // Effects the manager's routines are handling now.
    std::size_t RunningEffects() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct PlayArgs {
        engine::Transform* tRoot = nullptr;
        bool bRootIsOwnParent = true;
        bool bWorldPositionStays = true;
        bool bIsUI = false;
        int iSiblingOrder = -1;
        bool bDisableAtDeath = true;
    };
    struct StopArgs {
        engine::Transform* tRoot = nullptr;
        bool bRootIsOwnParent = true;
        engine::Transform* tNewParent = nullptr;
        bool bWorldPositionStays = true;
        bool bDisableAtDeath = true;
        float fSpeedMul = 1;
    };

    static engine::RoutineHandle StartPlay(engine::ParticleSystem* kEffect, PlayArgs kArgs, Callback fnCallback);
    static engine::RoutineHandle StartStop(engine::ParticleSystem* kEffect, StopArgs kArgs, Callback fnCallback);
    engine::Routine PlayRoutine(engine::Ref<engine::ParticleSystem> kEffect, PlayArgs kArgs, Callback fnCallback);
    engine::Routine StopRoutineBody(engine::Ref<engine::ParticleSystem> kEffect, StopArgs kArgs, Callback fnCallback);
    engine::Routine StopAllRoutine(std::vector<engine::Ref<engine::ParticleSystem>> akEffects, float fSpeedMul,
                                   DoneCallback fnCallback);
    void Track(engine::ParticleSystem* kEffect);
    void Untrack(engine::ParticleSystem* kEffect);

    static inline FXManager* ms_kInstance = nullptr;
    std::vector<engine::Ref<engine::ParticleSystem>> m_akRunning;
    std::vector<engine::Ref<engine::ParticleSystem>> m_akPausedByManager;
};

}  // namespace calyx
