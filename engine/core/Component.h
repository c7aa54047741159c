#pragma once
// Base of every behaviour. Owned by its GameObject; hooks are called by the engine:
//   OnAttach      once, as it joins its object (active or not), before any other hook
//   OnCreate      once, when added to an object active in the hierarchy or when it first becomes so
//   OnEnable      each time it becomes enabled and active in the hierarchy
//   OnDisable     each time it stops being so (its routines are stopped right after)
//   OnFirstFrame  once, in the first frame step after it was first enabled, before its first OnFrame
//   OnFrame       once per frame while enabled and active, in the order components were enabled
//   OnLateFrame   once per frame after every OnFrame, the routines and the tickers
//   OnDestroy     when it or its object is destroyed (only if OnCreate ran)

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return m_gameObject; }
    // Kept from the object at attach: asked for on almost every line of game code.
    Transform* GetTransform() const { return m_transform; }
    Engine& GetEngine() const { return *m_engine; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Components come and go by the thousand when a scene is built: they are cut from the
    // thread's recycled blocks rather than the heap (an over-aligned one goes to the heap).
    static void* operator new(std::size_t bytes) { return detail::AllocateBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { detail::FreeBlock(block, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

    // First component of type T on the same object.
    template <class T>
    T* GetComponent() const;

    // Runs the routine up to its first wait. Refused (logged, empty handle) unless this
    // component is enabled and its object active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // Room for a couple of routines, so a pooled object's first routine mid-match does not allocate.
    Component() { m_routines.reserve(2); }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnDestroy() {}
    virtual void OnAttach() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    // Overrides may be protected; these are private so that no override calls them: the
    // first call of one of them takes this component off the engine's list for that hook.
    virtual void OnFrame();
    virtual void OnLateFrame();

    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr;
    Engine* m_engine = nullptr;
    bool m_enabled = true;
    bool m_created = false;         // OnCreate ran
    bool m_enabledActive = false;   // OnEnable ran without a matching OnDisable
    bool m_started = false;         // OnFirstFrame ran
    bool m_queuedFirst = false;     // waiting for OnFirstFrame
    bool m_destroyed = false;
    bool m_pendingDestroy = false;
    bool m_noFrame = false;         // OnFrame is not overridden
    bool m_noLateFrame = false;     // OnLateFrame is not overridden
    std::ptrdiff_t m_frameSlot = -1;  // index in the engine's OnFrame list
    std::ptrdiff_t m_lateSlot = -1;   // index in the engine's OnLateFrame list
    // From the thread's recycled blocks: every component has this room, and a scene has thousands.
    std::vector<detail::RoutineTask*, detail::BlockAllocator<detail::RoutineTask*>> m_routines;
};

}  // namespace engine

// GameObject completes the templates above.
#include "engine/core/GameObject.h"
