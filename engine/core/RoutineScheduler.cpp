#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

using detail::RoutineTask;
using detail::WaitKind;

namespace {
// Float seconds handed to a wait may carry rounding a frame sum of the same value does not.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(time) {
    m_tasks.reserve(kTaskChunk);
    m_endOfFrame.reserve(kTaskChunk);
    m_endOfFrameBatch.reserve(kTaskChunk);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    m_tasks.clear();
}

void RoutineScheduler::AddTaskChunk() {
    m_taskChunks.push_back(std::make_unique<RoutineTask[]>(kTaskChunk));
    RoutineTask* chunk = m_taskChunks.back().get();
    const std::size_t total = m_taskChunks.size() * kTaskChunk;
    // Every task may be running or free at once: room for all of them in both lists.
    m_tasks.reserve(total);
    m_freeTasks.reserve(total);
    for (std::size_t i = kTaskChunk; i-- > 0;) m_freeTasks.push_back(&chunk[i]);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (m_freeTasks.empty()) AddTaskChunk();
    RoutineTask* t = m_freeTasks.back();
    m_freeTasks.pop_back();
    // The status block stays with the task while no handle holds it.
    std::shared_ptr<detail::RoutineStatus> status = std::move(t->status);
    *t = RoutineTask{};
    if (status && status.use_count() == 1)
        *status = detail::RoutineStatus{};
    else
        status = std::allocate_shared<detail::RoutineStatus>(detail::BlockAllocator<detail::RoutineStatus>{});
    t->scheduler = this;
    t->root = h;
    t->leaf = h;
    t->owner = owner;
    t->status = std::move(status);
    t->status->running = true;
    t->status->task = t;
    h.promise().task = t;
    m_tasks.push_back(t);
    ++m_running;
    if (owner) owner->m_routines.push_back(t);
    RoutineHandle handle(t->status);
    Resume(*t);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.m_status || !handle.m_status->running || !handle.m_status->task) return;
    StopTask(*handle.m_status->task);
}

void RoutineScheduler::Stop(const RoutineHandle& handle, const Component* requiredOwner) {
    if (!handle.m_status || !handle.m_status->running || !handle.m_status->task) return;
    if (handle.m_status->task->owner != requiredOwner) return;
    StopTask(*handle.m_status->task);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->m_routines.empty()) return;
    // A stack shared with nested calls (a stopped frame's locals may stop other routines);
    // the owner's list keeps its storage for the next routine.
    const std::size_t base = m_stopping.size();
    m_stopping.insert(m_stopping.end(), owner->m_routines.begin(), owner->m_routines.end());
    owner->m_routines.clear();
    const std::size_t end = m_stopping.size();
    for (std::size_t i = base; i < end; ++i) m_stopping[i]->owner = nullptr;
    for (std::size_t i = base; i < end; ++i) StopTask(*m_stopping[i]);
    m_stopping.resize(base);
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& t = *m_tasks[i];
        if (!t.finished) StopTask(t);
    }
}

void RoutineScheduler::Detach(RoutineTask& t) {
    if (!t.status->running) return;
    t.status->running = false;
    t.status->task = nullptr;
    --m_running;
    ++m_detached;
    if (t.owner) {
        auto& list = t.owner->m_routines;
        auto it = std::find(list.begin(), list.end(), &t);
        if (it != list.end()) list.erase(it);
        t.owner = nullptr;
    }
}

void RoutineScheduler::DestroyFrame(RoutineTask& t) {
    if (t.finished) return;
    t.finished = true;
    t.stopped = true;
    ++m_finishedSinceCompact;
    Routine::Handle root = t.root;
    t.root = {};
    // Destroys nested child frames too, through the Routine temporaries they live in.
    if (root) root.destroy();
}

void RoutineScheduler::StopTask(RoutineTask& t) {
    if (t.finished) return;
    Detach(t);
    t.stopped = true;
    // A routine stopping itself keeps running to its next wait; its frame goes then.
    if (!t.executing) DestroyFrame(t);
}

// Inlined into the frame step, which resumes most routines.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(RoutineTask& t) {
    t.lastRunFrame = m_time.FrameCount();
    t.wait = WaitKind::None;
    t.predicate = nullptr;
    t.other = nullptr;
    t.executing = true;
    ++m_resumeDepth;
    t.leaf.resume();
    --m_resumeDepth;
    t.executing = false;
    if (t.stopped || (t.root && t.root.done())) {
        Detach(t);
        DestroyFrame(t);
    }
}

bool RoutineScheduler::Ready(const RoutineTask& t) const {
    switch (t.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledTime: return m_time.TimeSinceStartPrecise() + kTimeTolerance >= t.target;
        case WaitKind::RealTime: return m_time.RealTimeSinceStartup() + kTimeTolerance >= t.target;
        case WaitKind::Until: return (*t.predicate)();
        case WaitKind::While: return !(*t.predicate)();
        case WaitKind::Routine: return !t.other || !t.other->running;
        default: return false;
    }
}

void RoutineScheduler::ResumeWaiting() {
    const int frame = m_time.FrameCount();
    const std::size_t count = m_tasks.size();
    const std::uint64_t detachedBefore = m_detached;
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *m_tasks[i];
        if (t.finished || t.stopped || t.executing || t.lastRunFrame == frame) continue;
        if (t.wait != WaitKind::NextFrame) {
            if (!Ready(t)) continue;
            if (t.finished || t.stopped) continue;  // a predicate may stop its own routine
        }
        Resume(t);
    }
    // A routine that finished later in the pass still releases its waiters this frame. Only
    // an end or a stop during the pass can release one the pass did not resume.
    for (bool progress = m_detached != detachedBefore; progress;) {
        progress = false;
        for (std::size_t i = 0; i < m_tasks.size(); ++i) {
            RoutineTask& t = *m_tasks[i];
            if (t.finished || t.stopped || t.executing || t.lastRunFrame == frame) continue;
            if (t.wait != WaitKind::Routine || (t.other && t.other->running)) continue;
            Resume(t);
            progress = true;
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (m_endOfFrame.empty()) return;
    m_endOfFrameBatch.clear();
    m_endOfFrameBatch.swap(m_endOfFrame);
    for (RoutineTask* t : m_endOfFrameBatch) {
        if (t->finished || t->stopped || t->executing || t->wait != WaitKind::EndOfFrame) continue;
        Resume(*t);
    }
    m_endOfFrameBatch.clear();
}

void RoutineScheduler::Compact() {
    if (m_resumeDepth > 0 || m_finishedSinceCompact == 0) return;
    m_finishedSinceCompact = 0;
    std::erase_if(m_endOfFrame, [](RoutineTask* t) { return t->finished; });
    for (auto& t : m_tasks)
        if (t->finished && !t->executing) {
            m_freeTasks.push_back(t);
            t = nullptr;
        }
    std::erase(m_tasks, nullptr);
}

}  // namespace engine
