#pragma once
// Runs the routines of one engine: starts them, resumes the waiting ones in the frame's
// routine step and at the end of the frame, and stops them with their components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. owner may be null (not stopped by any component).
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    // Stops it only if it runs on that owner.
    void Stop(const RoutineHandle& handle, const Component* requiredOwner);
    void StopAll(Component* owner);
    // Stops everything (engine shutdown).
    void StopEverything();

    // Frame step: routines waiting on a frame, a time, a predicate or another routine.
    void ResumeWaiting();
    // Last frame step: routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    // Frees finished tasks; call only outside the two resume steps.
    void Compact();

    std::size_t RunningCount() const { return m_running; }

private:
    friend bool detail::SuspendOn(Routine::Handle, detail::WaitKind, double, const std::function<bool()>*,
                                  const std::shared_ptr<detail::RoutineStatus>*);

    void Resume(detail::RoutineTask& task);
    void StopTask(detail::RoutineTask& task);
    void Detach(detail::RoutineTask& task);
    void DestroyFrame(detail::RoutineTask& task);
    bool Ready(const detail::RoutineTask& task) const;

    // Tasks come in chunks, so a new peak of running routines seldom reaches the heap.
    static constexpr std::size_t kTaskChunk = 256;
    void AddTaskChunk();

    const Time& m_time;
    std::vector<std::unique_ptr<detail::RoutineTask[]>> m_taskChunks;
    std::vector<detail::RoutineTask*> m_tasks;  // in start order
    std::vector<detail::RoutineTask*> m_endOfFrame;
    std::vector<detail::RoutineTask*> m_endOfFrameBatch;
    std::vector<detail::RoutineTask*> m_freeTasks;  // finished, for reuse
    std::vector<detail::RoutineTask*> m_stopping;
    std::size_t m_finishedSinceCompact = 0;
    std::uint64_t m_detached = 0;  // routines ended or stopped so far
    std::size_t m_running = 0;
    int m_resumeDepth = 0;
};

}  // namespace engine
