#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Accumulated float deltas land a hair short of round durations; without the slack a
// 0.5 s tween at 1/60 s could take an extra frame.
constexpr double kEndSlack = 1e-5;

}  // namespace

// ---- the per-engine home ----------------------------------------------------------------

Tweens* Tweens::Find(Engine& engine) { return engine.Services().Find<Tweens>(); }

Tweens& Tweens::Of(Engine& engine) { return engine.Services().Get<Tweens>(); }

Tweens::Tweens(Engine& engine) : m_engine(engine) { m_engine.AddTicker(this, kTickOrder); }

Tweens::~Tweens() {
    m_engine.RemoveTicker(this);
    MarkDestroyed();
}

// ---- creation ---------------------------------------------------------------------------

std::uint32_t Tweens::Acquire() {
    std::uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_records.size());
        m_records.emplace_back();
    }
    m_active.push_back(slot);
    return slot;
}

const Object* Tweens::KeyOf(const Object* target) {
    // A transform and its object are one target, whichever the caller hands in.
    if (auto* t = dynamic_cast<const Transform*>(target)) return t->GetGameObject();
    return target;
}

void Tweens::SetTarget(Record& r, Object* target) {
    r.hasTarget = target != nullptr;
    r.targetKey = KeyOf(target);
    r.target = Ref<Object>(target);
}

Tween Tweens::FloatTween(float from, float to, float duration, Ease ease, std::function<void(float)> setter,
                         Object* target) {
    std::uint32_t slot = Acquire();
    Record& r = m_records[slot];
    r.state = State::Running;
    r.kind = Kind::Float;
    r.ease = ease;
    r.ignoreTimeScale = false;
    r.from = from;
    r.to = to;
    r.duration = std::max(duration, 0.0f);
    r.elapsed = 0;
    r.lastEased = 0;
    SetTarget(r, target);
    r.onUpdate = std::move(setter);
    return Tween(this, slot, r.generation);
}

Tween Tweens::RotateBy(Transform& transform, Vector3 eulerDelta, float duration, Ease ease, Space space) {
    std::uint32_t slot = Acquire();
    Record& r = m_records[slot];
    r.state = State::Running;
    r.kind = Kind::Rotate;
    r.ease = ease;
    r.space = space;
    r.ignoreTimeScale = false;
    r.from = 0;
    r.to = 1;
    r.duration = std::max(duration, 0.0f);
    r.elapsed = 0;
    r.lastEased = 0;
    r.delta = eulerDelta;
    r.transform = Ref<Transform>(&transform);
    SetTarget(r, transform.GetGameObject());
    return Tween(this, slot, r.generation);
}

// ---- control ----------------------------------------------------------------------------

Tweens::Record* Tweens::Live(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= m_records.size()) return nullptr;
    Record& r = m_records[slot];
    if (r.generation != generation || (r.state != State::Running && r.state != State::Paused)) return nullptr;
    return &r;
}

int Tweens::Pause(const Object* target) {
    if (!target) return 0;
    const Object* key = KeyOf(target);
    int n = 0;
    for (std::uint32_t slot : m_active) {
        Record& r = m_records[slot];
        if (r.state == State::Running && r.hasTarget && r.targetKey == key) {
            r.state = State::Paused;
            ++n;
        }
    }
    return n;
}

int Tweens::Resume(const Object* target) {
    if (!target) return 0;
    const Object* key = KeyOf(target);
    int n = 0;
    for (std::uint32_t slot : m_active) {
        Record& r = m_records[slot];
        if (r.state == State::Paused && r.hasTarget && r.targetKey == key) {
            r.state = State::Running;
            ++n;
        }
    }
    return n;
}

int Tweens::Kill(const Object* target) {
    if (!target) return 0;
    const Object* key = KeyOf(target);
    int n = 0;
    for (std::uint32_t slot : m_active) {
        Record& r = m_records[slot];
        if ((r.state == State::Running || r.state == State::Paused) && r.hasTarget && r.targetKey == key) {
            r.state = State::Done;
            ++n;
        }
    }
    return n;
}

void Tweens::KillAll() {
    for (std::uint32_t slot : m_active) m_records[slot].state = State::Done;
}

std::size_t Tweens::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t slot : m_active) {
        State s = m_records[slot].state;
        if (s == State::Running || s == State::Paused) ++n;
    }
    return n;
}

// ---- the frame step ---------------------------------------------------------------------

void Tweens::ReleaseDone() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        std::uint32_t slot = m_active[i];
        Record& r = m_records[slot];
        if (r.state != State::Done) {
            m_active[out++] = slot;
            continue;
        }
        r.state = State::Free;
        ++r.generation;
        r.target.Reset();
        r.transform.Reset();
        r.onUpdate = nullptr;
        r.onComplete = nullptr;
        m_free.push_back(slot);
    }
    m_active.resize(out);
}

void Tweens::Advance(Record& r, const Time& time) {
    if (r.hasTarget && !r.target) {
        r.state = State::Done;  // the target died: stop without a word
        return;
    }
    Transform* tr = nullptr;
    if (r.kind == Kind::Rotate) {
        tr = r.transform.Get();
        if (!tr) {
            r.state = State::Done;
            return;
        }
    }
    r.elapsed += r.ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();
    const bool finished = r.duration <= 0 || r.elapsed + kEndSlack >= r.duration;
    const float eased = finished ? 1.0f : EaseValue(r.ease, static_cast<float>(r.elapsed / r.duration));

    if (r.kind == Kind::Float) {
        float value = finished ? r.to : r.from + (r.to - r.from) * eased;
        if (r.onUpdate) r.onUpdate(value);
    } else {
        // Apply only this step's share; the shares multiply out to exactly Euler(delta).
        Quaternion before = Quaternion::Euler(r.delta * r.lastEased);
        Quaternion after = Quaternion::Euler(r.delta * eased);
        if (r.space == Space::Self)
            tr->SetLocalRotation(tr->LocalRotation() * (before.Inverse() * after));
        else
            tr->SetRotation((after * before.Inverse()) * tr->Rotation());
        r.lastEased = eased;
    }

    // The setter may have killed it: then there is no completion.
    if (finished && r.state != State::Done) {
        r.state = State::Done;
        if (r.onComplete) r.onComplete();
    }
}

void Tweens::Tick(const Time& time) {
    if (m_ticking) return;
    ReleaseDone();
    m_ticking = true;
    // Tweens made by callbacks during this step start with the next one.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = m_records[m_active[i]];
        if (r.state == State::Running) Advance(r, time);
    }
    m_ticking = false;
}

// ---- handle -----------------------------------------------------------------------------

Tween::Tween(Tweens* owner, std::uint32_t slot, std::uint32_t generation)
    : m_owner(owner), m_slot(slot), m_generation(generation) {}

bool Tween::IsActive() const {
    Tweens* o = m_owner.Get();
    return o && o->Live(m_slot, m_generation);
}

bool Tween::IsPlaying() const {
    Tweens* o = m_owner.Get();
    auto* r = o ? o->Live(m_slot, m_generation) : nullptr;
    return r && r->state == Tweens::State::Running;
}

bool Tween::IsPaused() const {
    Tweens* o = m_owner.Get();
    auto* r = o ? o->Live(m_slot, m_generation) : nullptr;
    return r && r->state == Tweens::State::Paused;
}

void Tween::Kill() {
    Tweens* o = m_owner.Get();
    if (auto* r = o ? o->Live(m_slot, m_generation) : nullptr) r->state = Tweens::State::Done;
}

void Tween::Pause() {
    Tweens* o = m_owner.Get();
    if (auto* r = o ? o->Live(m_slot, m_generation) : nullptr; r && r->state == Tweens::State::Running)
        r->state = Tweens::State::Paused;
}

void Tween::Resume() {
    Tweens* o = m_owner.Get();
    if (auto* r = o ? o->Live(m_slot, m_generation) : nullptr; r && r->state == Tweens::State::Paused)
        r->state = Tweens::State::Running;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    Tweens* o = m_owner.Get();
    if (auto* r = o ? o->Live(m_slot, m_generation) : nullptr) r->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    Tweens* o = m_owner.Get();
    if (auto* r = o ? o->Live(m_slot, m_generation) : nullptr) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    Tweens* o = m_owner.Get();
    if (auto* r = o ? o->Live(m_slot, m_generation) : nullptr) o->SetTarget(*r, target);
    return *this;
}

}  // namespace engine
