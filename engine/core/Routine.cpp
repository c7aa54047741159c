#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* task = parent.promise().task;
    // A stopped routine starts nothing more; it is destroyed once it is back in the scheduler.
    if (!task || task->stopped) return std::noop_coroutine();
    m_handle.promise().task = task;
    m_handle.promise().parent = parent;
    return m_handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && p.task && !p.task->stopped) return p.parent;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("Routine - Resume(). A routine let an exception escape");
    std::terminate();
}

namespace detail {

bool SuspendOn(Routine::Handle h, WaitKind kind, double amount, const std::function<bool()>* predicate,
               const std::shared_ptr<RoutineStatus>* other) {
    RoutineTask* task = h.promise().task;
    if (!task || task->stopped) return true;
    RoutineScheduler& s = *task->scheduler;
    task->leaf = h;
    task->wait = kind;
    task->waitSerial = ++s.m_serial;
    task->predicate = predicate;
    task->other = other ? other->get() : nullptr;
    if (kind == WaitKind::ScaledTime) task->target = s.m_time.TimeSinceStartPrecise() + amount;
    if (kind == WaitKind::RealTime) task->target = s.m_time.RealTimeSinceStartup() + amount;
    if (kind == WaitKind::EndOfFrame) s.m_endOfFrame.push_back(task);
    return true;
}

}  // namespace detail
}  // namespace engine
