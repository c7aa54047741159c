#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A frame's worth of float deltas lands a hair short of round clip lengths; without the
// slack a 0.5 s clip at 1/60 s would need an extra frame to reach its end.
constexpr double kEndSlack = 1e-5;
// Passes raised in one frame at most (a clip far shorter than a frame would spin).
constexpr long long kMaxPassesPerFrame = 1000;

}  // namespace

// ---- clips ------------------------------------------------------------------------------

int Animation::Index(std::string_view name) const {
    for (std::size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animation::AddClip(AnimationClipPtr clip) {
    if (!clip) {
        Log::Warning("Animation - AddClip(). Null clip on \"{}\"", GetGameObject()->Name());
        return;
    }
    std::string name = clip->Name();
    AddClip(std::move(clip), std::move(name));
}

void Animation::AddClip(AnimationClipPtr clip, std::string name) {
    if (!clip) {
        Log::Warning("Animation - AddClip(). Null clip \"{}\" on \"{}\"", name, GetGameObject()->Name());
        return;
    }
    ClipWrapMode wrap = clip->WrapMode();
    if (int i = Index(name); i >= 0) {
        if (i == m_current && m_playing) Stop();
        m_clips[static_cast<std::size_t>(i)].clip = std::move(clip);
        m_clips[static_cast<std::size_t>(i)].wrap = wrap;
        return;
    }
    if (m_clips.empty() && m_defaultClip.empty()) m_defaultClip = name;
    m_clips.push_back({std::move(name), std::move(clip), 1.0f, wrap});
}

bool Animation::RemoveClip(std::string_view name) {
    int i = Index(name);
    if (i < 0) return false;
    if (i == m_current) {
        if (m_playing) Stop();
        m_current = -1;
        m_currentClip.reset();
        m_bound.clear();
    } else if (m_current > i) {
        --m_current;
    }
    m_clips.erase(m_clips.begin() + i);
    return true;
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
    int i = Index(name);
    return i >= 0 ? m_clips[static_cast<std::size_t>(i)].clip : nullptr;
}

std::vector<std::string> Animation::ClipNames() const {
    std::vector<std::string> names;
    names.reserve(m_clips.size());
    for (const ClipState& c : m_clips) names.push_back(c.name);
    return names;
}

float Animation::Speed(std::string_view name) const {
    int i = Index(name);
    return i >= 0 ? m_clips[static_cast<std::size_t>(i)].speed : 0.0f;
}

void Animation::SetSpeed(std::string_view name, float speed) {
    int i = Index(name);
    if (i < 0) {
        Log::Warning("Animation - SetSpeed(). No clip \"{}\" on \"{}\"", name, GetGameObject()->Name());
        return;
    }
    if (!(speed >= 0)) {
        Log::Warning("Animation - SetSpeed(). Speed {} of clip \"{}\" is not allowed; holding instead", speed, name);
        speed = 0;
    }
    m_clips[static_cast<std::size_t>(i)].speed = speed;
}

ClipWrapMode Animation::WrapMode(std::string_view name) const {
    int i = Index(name);
    return i >= 0 ? m_clips[static_cast<std::size_t>(i)].wrap : ClipWrapMode::Once;
}

void Animation::SetWrapMode(std::string_view name, ClipWrapMode mode) {
    int i = Index(name);
    if (i < 0) {
        Log::Warning("Animation - SetWrapMode(). No clip \"{}\" on \"{}\"", name, GetGameObject()->Name());
        return;
    }
    m_clips[static_cast<std::size_t>(i)].wrap = mode;
}

// ---- playback ---------------------------------------------------------------------------

Animation::ClipState* Animation::Current() {
    return m_current >= 0 ? &m_clips[static_cast<std::size_t>(m_current)] : nullptr;
}
const Animation::ClipState* Animation::Current() const {
    return m_current >= 0 ? &m_clips[static_cast<std::size_t>(m_current)] : nullptr;
}

bool Animation::Play() {
    if (m_defaultClip.empty()) {
        Log::Warning("Animation - Play(). \"{}\" has no default clip", GetGameObject()->Name());
        return false;
    }
    return Play(m_defaultClip);
}

bool Animation::Play(std::string_view name) {
    int i = Index(name);
    if (i < 0) {
        Log::Warning("Animation - Play(). No clip \"{}\" on \"{}\"", name, GetGameObject()->Name());
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Animation - Play(). \"{}\" is not active; clip \"{}\" not played", GetGameObject()->Name(), name);
        return false;
    }
    m_current = i;
    m_currentClip = m_clips[static_cast<std::size_t>(i)].clip;
    m_playing = true;
    m_fresh = true;
    m_playTime = 0;
    ++m_playSerial;
    Bind();
    return true;
}

void Animation::Stop() {
    if (!m_playing && m_playTime == 0) return;
    m_playing = false;
    m_fresh = false;
    m_playTime = 0;
    ++m_playSerial;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    const ClipState* s = Current();
    return m_playing && s && s->name == name;
}

const AnimationClip* Animation::CurrentClip() const { return m_currentClip.get(); }

std::string_view Animation::CurrentClipName() const {
    const ClipState* s = Current();
    return s ? std::string_view(s->name) : std::string_view{};
}

// Where in the clip a total play time lands, for the wrap mode.
static double ClipTimeAt(double playTime, double length, ClipWrapMode wrap) {
    if (length <= 0) return 0;
    switch (wrap) {
        case ClipWrapMode::Once:
        case ClipWrapMode::ClampForever:
            return std::min(playTime, length);
        case ClipWrapMode::Loop:
            return playTime - std::floor(playTime / length) * length;
        case ClipWrapMode::PingPong: {
            double pass = std::floor(playTime / length);
            double u = playTime - pass * length;
            return std::fmod(pass, 2.0) == 1.0 ? length - u : u;
        }
    }
    return 0;
}

float Animation::ClipTime() const {
    const ClipState* s = Current();
    if (!s || !m_currentClip) return 0;
    return static_cast<float>(ClipTimeAt(m_playTime, m_currentClip->Length(), s->wrap));
}

void Animation::Bind() {
    m_bound.clear();
    if (!m_currentClip) return;
    GameObject* root = GetGameObject();
    for (const CurveBinding& b : m_currentClip->Bindings()) {
        GameObject* target = root;
        if (!b.path.empty()) {
            Transform* t = root->GetTransform()->Find(b.path);
            if (!t) {
                Log::Warning("Animation - Play(). Clip \"{}\" animates \"{}\", which \"{}\" does not have",
                             m_currentClip->Name(), b.path, root->Name());
                continue;
            }
            target = t->GetGameObject();
        }
        m_bound.push_back({&b, Ref<GameObject>(target), false});
    }
}

void Animation::Apply(float clipTime) {
    for (BoundCurve& bc : m_bound) {
        GameObject* target = bc.target.Get();
        if (!target) continue;
        if (!AnimationProperties::Set(bc.binding->property, *target, bc.binding->curve.Evaluate(clipTime)) &&
            !bc.warned) {
            bc.warned = true;
            Log::Warning("Animation - Sample(). \"{}\" has nothing for property \"{}\" of clip \"{}\"", target->Name(),
                         AnimationProperties::Name(bc.binding->property), m_currentClip->Name());
        }
    }
}

void Animation::Sample() {
    if (m_currentClip) Apply(ClipTime());
}

bool Animation::FireEvents(const AnimationClip& clip, double a, double b, bool includeStart, bool backward) {
    const auto& events = clip.Events();
    if (events.empty()) return true;
    const unsigned serial = m_playSerial;
    auto fire = [&](const AnimationEvent& e) {
        OnAnimationEvent.Raise(e.id);
        return IsAlive() && serial == m_playSerial;
    };
    if (!backward) {
        // Forward pass: (a, b], or [a, b] at the start of a pass.
        for (const AnimationEvent& e : events) {
            if (e.time > b) break;
            if (e.time > a || (includeStart && e.time >= a))
                if (!fire(e)) return false;
        }
    } else {
        // Backward pass from clip time b down to a: [a, b), or [a, b] at its start.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->time < a) break;
            if (it->time < b || (includeStart && it->time <= b))
                if (!fire(*it)) return false;
        }
    }
    return true;
}

void Animation::Advance(const Time& time) {
    if (!m_playing || !m_currentClip) return;
    ClipState* s = Current();
    const AnimationClipPtr clip = m_currentClip;  // handlers may remove or replace it
    const ClipWrapMode wrap = s->wrap;
    const double length = clip->Length();
    const float dt = m_ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();
    const bool fresh = m_fresh;
    m_fresh = false;
    const double from = m_playTime;
    double to = from + static_cast<double>(dt) * s->speed;

    if (length <= 0) {
        Apply(0);
        if (fresh && !FireEvents(*clip, 0, 0, true, false)) return;
        if (wrap == ClipWrapMode::Once) {
            m_playing = false;
            m_playTime = 0;
        }
        return;
    }

    if (wrap == ClipWrapMode::Once || wrap == ClipWrapMode::ClampForever) {
        bool ended = to >= length - kEndSlack;
        if (ended) to = length;
        m_playTime = to;
        Apply(static_cast<float>(to));
        if ((to > from || fresh) && !FireEvents(*clip, from, to, fresh, false)) return;
        if (ended && wrap == ClipWrapMode::Once) m_playing = false;
        return;
    }

    // Looping modes: raise the events of every pass crossed, in play order.
    if (std::fabs(to / length - std::round(to / length)) * length < kEndSlack) to = std::round(to / length) * length;
    m_playTime = to;
    Apply(static_cast<float>(ClipTimeAt(to, length, wrap)));
    if (to == from && !fresh) return;
    const long long firstPass = static_cast<long long>(std::floor(from / length));
    long long lastPass = static_cast<long long>(std::floor(to / length));
    long long startPass = std::max(firstPass, lastPass - kMaxPassesPerFrame);
    for (long long p = startPass; p <= lastPass; ++p) {
        const double passStart = static_cast<double>(p) * length;
        double u0 = p == firstPass ? from - passStart : 0;
        double u1 = p == lastPass ? to - passStart : length;
        // The start of a pass is the end of the last one for ping-pong (already raised);
        // a loop's pass starts at time 0, which the last pass never reached.
        bool includeStart = (p == firstPass) ? fresh : wrap == ClipWrapMode::Loop;
        bool backward = wrap == ClipWrapMode::PingPong && (p % 2) == 1;
        bool ok = backward ? FireEvents(*clip, length - u1, length - u0, includeStart, true)
                           : FireEvents(*clip, u0, u1, includeStart, false);
        if (!ok) return;
    }
}

void Animation::OnEnable() {
    AnimationSystem::Of(GetEngine()).Add(*this);
    m_registered = true;
    if (m_playAutomatically && !m_defaultClip.empty()) Play(m_defaultClip);
}

void Animation::OnDisable() {
    Stop();
    if (m_registered)
        if (AnimationSystem* system = AnimationSystem::Find(GetEngine())) system->Remove(*this);
    m_registered = false;
}

void Animation::OnDestroy() {
    if (m_registered)
        if (AnimationSystem* system = AnimationSystem::Find(GetEngine())) system->Remove(*this);
    m_registered = false;
}

}  // namespace engine
