#pragma once
// Routines: C++20 coroutines started on a component and resumed by the engine's scheduler.
//
//   engine::Routine Blink(Sprite* s) {
//       for (;;) { s->Toggle(); co_await engine::Seconds(0.5f); }
//   }
//   RoutineHandle h = StartRoutine(Blink(sprite));
//
// Starting runs the body up to its first wait. Every wait suspends: a routine is resumed at
// most once per frame, in the frame's routine step (EndOfFrame: in the frame's last step, so
// it may follow a routine-step resume of the same frame). Conditions (time, predicate, other
// routine) are checked in the routine step of each later frame, so a condition that already
// holds still costs one frame. co_await of a Routine value is a call, not a wait: the child
// runs inline at once and the parent continues as soon as the child ends.
// Stopping destroys the coroutine frame: the remaining code never runs, locals are destructed.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {

struct RoutineTask;

// Outlives the task so handles never dangle.
struct RoutineStatus {
    bool running = false;
    RoutineTask* task = nullptr;
};

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, While, Routine };

// Coroutine frames and status blocks come and go with every short routine (a shot, a sound,
// an animation); they are recycled per thread in size classes so the steady state does not
// reach the heap.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace detail

// Weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const { return m_status && m_status->running; }
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return m_status == o.m_status; }
    void Reset() { m_status.reset(); }

    struct Awaiter {
        std::shared_ptr<detail::RoutineStatus> status;
        bool await_ready() const noexcept { return false; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) noexcept;
        void await_resume() const noexcept {}
    };
    // Waits until that routine has finished or was stopped.
    Awaiter operator co_await() const { return Awaiter{m_status}; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineStatus> s) : m_status(std::move(s)) {}
    std::shared_ptr<detail::RoutineStatus> m_status;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t bytes) { return detail::AllocateBlock(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { detail::FreeBlock(frame, bytes); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_handle); }

    // co_await SubRoutine(): runs it inline as a child of the awaiting routine.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : m_handle(h) {}
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    Handle m_handle;
};

namespace detail {

// Records the wait on the task that owns the awaiting coroutine. Returns true to suspend.
bool SuspendOn(Routine::Handle h, WaitKind kind, double amount, const std::function<bool()>* predicate,
               const std::shared_ptr<RoutineStatus>* other);

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost coroutine, resumed next
    Component* owner = nullptr;    // null for engine-level routines
    std::shared_ptr<RoutineStatus> status;

    WaitKind wait = WaitKind::None;
    double target = 0;                               // time waits
    const std::function<bool()>* predicate = nullptr;  // Until / While, lives in the frame
    RoutineStatus* other = nullptr;                  // routine waits
    int lastRunFrame = -1;
    bool executing = false;
    bool stopped = false;  // stop requested while it was executing
    bool finished = false;
};

// Most routines wait a frame at a time: that wait is recorded here, without a call (a
// resume has already cleared the predicate and the routine waited on).
inline bool SuspendNextFrame(Routine::Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    if (task && !task->stopped) {
        task->leaf = h;
        task->wait = WaitKind::NextFrame;
    }
    return true;
}

template <WaitKind K>
struct SimpleWait {
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept {
        if constexpr (K == WaitKind::NextFrame)
            return SuspendNextFrame(h);
        else
            return SuspendOn(h, K, amount, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

template <WaitKind K>
struct PredicateWait {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    // The scheduler keeps a pointer to this predicate (alive in the coroutine frame while waiting).
    bool await_suspend(Routine::Handle h) noexcept { return SuspendOn(h, K, 0, &predicate, nullptr); }
    void await_resume() const noexcept {}
};

}  // namespace detail

template <class P>
bool RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<P> h) noexcept {
    static_assert(std::is_same_v<P, Routine::promise_type>, "routine waits work inside engine::Routine only");
    return detail::SuspendOn(h, detail::WaitKind::Routine, 0, nullptr, &status);
}

// Resumes in the next frame's routine step.
inline detail::SimpleWait<detail::WaitKind::NextFrame> NextFrame() { return {}; }
// Resumes in the last step of the frame, after rendering.
inline detail::SimpleWait<detail::WaitKind::EndOfFrame> EndOfFrame() { return {}; }
// Resumes once this much scaled time has passed (at least one frame).
inline detail::SimpleWait<detail::WaitKind::ScaledTime> Seconds(float seconds) { return {seconds}; }
// Resumes once this much unscaled time has passed (at least one frame).
inline detail::SimpleWait<detail::WaitKind::RealTime> RealSeconds(float seconds) { return {seconds}; }
namespace detail {
// GCC 12 destroys a lambda temporary inside a co_await expression twice. That is harmless
// for captures without destructors ([this], pointers, numbers) and fatal for the others
// (Refs, shared pointers, strings), so such a predicate must be named first:
//     auto alive = [ref] { return ref.Get() != nullptr; };
//     co_await engine::While(alive);
template <class F>
constexpr void CheckPredicateTemporary() {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "a predicate temporary whose captures have destructors is destroyed twice inside co_await "
                  "(GCC 12): bind it to a local variable and pass that");
}
}  // namespace detail

// Resumes once the predicate returns true (checked in each later frame's routine step).
template <class F>
detail::PredicateWait<detail::WaitKind::Until> Until(F&& predicate) {
    detail::CheckPredicateTemporary<F>();
    return {std::function<bool()>(std::forward<F>(predicate))};
}
// Resumes once the predicate returns false (checked in each later frame's routine step).
template <class F>
detail::PredicateWait<detail::WaitKind::While> While(F&& predicate) {
    detail::CheckPredicateTemporary<F>();
    return {std::function<bool()>(std::forward<F>(predicate))};
}
// Resumes once that routine is no longer running.
inline RoutineHandle::Awaiter Wait(const RoutineHandle& handle) { return handle.operator co_await(); }

}  // namespace engine
