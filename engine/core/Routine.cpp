#include "engine/core/Routine.h"

#include <cstddef>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/platform/Sanitizer.h"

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
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB are kept
// Blocks are cut from arenas of this size; untouched parts of an arena cost no memory.
constexpr std::size_t kArenaBytes = 256 * 1024;

struct FreeNode {
    FreeNode* next;
};

// Each size class keeps its freed blocks; a class with none cuts a new block from the
// current arena, so a new peak of routines reaches the heap only when an arena is used up.
// Arenas are never given back: a block may be freed after the thread's pool is gone.
struct BlockPool {
    FreeNode* heads[kClasses] = {};
    std::byte* arena = nullptr;
    std::size_t arenaLeft = 0;
    ~BlockPool();
};

// Set while this thread's pool can take blocks back (not before it exists nor after it went).
thread_local bool t_poolOpen = false;
thread_local BlockPool t_pool;

BlockPool::~BlockPool() { t_poolOpen = false; }

std::size_t SizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

// The sanitizers see every frame as its own allocation, so use-after-free stays visible.
constexpr bool kRecycle = !kUnderAddressSanitizer;

void* Cut(BlockPool& pool, std::size_t bytes) {
    if (pool.arenaLeft < bytes) {
        pool.arena = static_cast<std::byte*>(::operator new(kArenaBytes));
        pool.arenaLeft = kArenaBytes;
    }
    void* block = pool.arena;
    pool.arena += bytes;
    pool.arenaLeft -= bytes;
    return block;
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
    const std::size_t c = SizeClass(bytes);
    if (!kRecycle || c == 0 || c > kClasses) return ::operator new(bytes);
    BlockPool& pool = t_pool;
    t_poolOpen = true;
    if (FreeNode* node = pool.heads[c - 1]) {
        pool.heads[c - 1] = node->next;
        return node;
    }
    return Cut(pool, c * kGrain);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = SizeClass(bytes);
    if (!kRecycle || c == 0 || c > kClasses) {
        ::operator delete(block);
        return;
    }
    // A block cut from an arena goes back to its class, or stays with the arena once the
    // pool is gone.
    if (!t_poolOpen) return;
    FreeNode* node = static_cast<FreeNode*>(block);
    node->next = t_pool.heads[c - 1];
    t_pool.heads[c - 1] = node;
}

bool SuspendOn(Routine::Handle h, WaitKind kind, double amount, const std::function<bool()>* predicate,
               const std::shared_ptr<RoutineStatus>* other) {
    RoutineTask* task = h.promise().task;
    if (!task || task->stopped) return true;
    RoutineScheduler& s = *task->scheduler;
    task->leaf = h;
    task->wait = kind;
    task->predicate = predicate;
    task->other = other ? other->get() : nullptr;
    if (kind == WaitKind::ScaledTime) task->target = s.m_time.TimeSinceStartPrecise() + amount;
    if (kind == WaitKind::RealTime) task->target = s.m_time.RealTimeSinceStartup() + amount;
    if (kind == WaitKind::EndOfFrame) s.m_endOfFrame.push_back(task);
    return true;
}

}  // namespace detail
}  // namespace engine
