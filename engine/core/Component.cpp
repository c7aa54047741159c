/*
 * Passes a component's enabled flag, base frame hooks and routines on to its engine: the flag is
 * settled by the engine's sync, and routines go to the scheduler with the component as their
 * owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

void Component::OnFrame() {
    // Outlives the list entry: RegisterFrame reads it, so enabling the component again doesn't
    // list it for a hook that does nothing.
    m_noFrame = true;
    if (m_engine) m_engine->DropFrameHook(*this);
}

void Component::OnLateFrame() {
    m_noLateFrame = true;
    if (m_engine) m_engine->DropLateFrameHook(*this);
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_destroyed && m_gameObject) GetEngine().SyncComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_gameObject && m_gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!IsActiveAndEnabled()) {
        Log::Error("Component - StartRoutine(). Can't start a routine on {}: the component is disabled or "
                   "its object is inactive",
                   m_gameObject ? m_gameObject->Name() : std::string("a detached component"));
        return {};
    }
    Engine& engine = GetEngine();
    // The routine runs to its first wait inside Start; the scope keeps whatever it destroys in
    // memory until then.
    Engine::DispatchScope scope(engine);
    return engine.Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (m_gameObject) GetEngine().Routines().Stop(handle, this);
}

void Component::StopAllRoutines() {
    if (m_gameObject) GetEngine().Routines().StopAll(this);
}

}  // namespace engine
