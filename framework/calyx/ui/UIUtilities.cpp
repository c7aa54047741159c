/*
 * Runs small interface animations as routines on one shared host component: moves, turns, scales,
 * fades, fills, counters and sprite sequences. The static functions check their arguments, wrap
 * raw pointers in references and hand a coroutine to StartRoutine, which needs a live, enabled
 * host. The coroutines look their target up again after waiting, because it may be destroyed in
 * between. When a routine cannot be started the handle is empty and the callback does not run.
 * Whether the callback runs after the target is lost differs between routines, so check it before
 * relying on one.
 */
#include "framework/calyx/math/Damping.h"
#include "framework/calyx/ui/UIUtilities.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace calyx {

// The host that runs every routine. The first component created claims it; while it is null,
// nothing starts.
UIUtilities* UIUtilities::m_Istance = nullptr;

namespace {

using engine::AnimationCurve;
using OptCurve = std::optional<AnimationCurve>;

// Copies the curve, so the routine does not depend on the caller's pointer after the first wait.
OptCurve Opt(const AnimationCurve* c) { return c ? OptCurve(*c) : OptCurve(); }

float LastKeyTime(const AnimationCurve& c) { return c.Keys().empty() ? 0.0f : c.Keys().back().time; }

// The first given curve sets the duration (one ending at 0 lets the next one do it); a later
// curve of another length is reported and the first length stays.
float CheckDurations(const OptCurve* curves, int n) {
    // Curves ending at 0, 2 and 3 give 2: the 0 is replaced by the next length, and the 3 is only
    // reported.
    float duration = 0;
    bool set = false;
    for (int i = 0; i < n; ++i) {
        if (!curves[i]) continue;
        const float d = LastKeyTime(*curves[i]);
        if (!set || duration == 0) {
            duration = d;
            set = true;
        } else if (d != duration) {
            engine::Log::Error("Animation curve has wrong duration");
        }
    }
    return duration;
}

// Applies up to four curves to one object on unscaled time, so it keeps moving while the game is
// paused. The callback runs at the end, with a zero duration, and also when the object is
// destroyed midway; only stopping the routine skips it.
engine::Routine TransformRoutine(engine::Ref<engine::GameObject> oObject, OptCurve crvX, OptCurve crvY, bool bAbsolute,
                                 OptCurve crvRot, OptCurve crvScale, UIUtilities::Callback fnCallback) {
    const OptCurve curves[4] = {crvX, crvY, crvRot, crvScale};
    const float duration = CheckDurations(curves, 4);
    engine::GameObject* go = oObject.Get();
    engine::RectTransform* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    // With a zero duration no curve is evaluated, so the object keeps its present pose and just
    // the callback runs.
    if (!go || duration == 0) {
        if (fnCallback) fnCallback();
        co_return;
    }
    // Taken once before the first step: relative curves are offsets from here and do not add up
    // from frame to frame.
    const engine::Vector2 start = rt ? rt->AnchoredPosition() : engine::Vector2{};
    float elapsed = 0;
    engine::Engine& engine = go->GetEngine();
    for (;;) {
        go = oObject.Get();
        if (!go) break;
        if (rt && (crvX || crvY)) {
            float x = start.x, y = start.y;
            // With a start of 100 and a curve value of 20, absolute mode places x at 20 and
            // relative mode at 120. An axis without a curve stays at its start value.
            if (crvX) x = bAbsolute ? crvX->Evaluate(elapsed) : start.x + crvX->Evaluate(elapsed);
            if (crvY) y = bAbsolute ? crvY->Evaluate(elapsed) : start.y + crvY->Evaluate(elapsed);
            rt->SetAnchoredPosition({x, y});
        }
        if (crvRot) go->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, crvRot->Evaluate(elapsed)));
        if (crvScale) {
            const float s = crvScale->Evaluate(elapsed);
            go->GetTransform()->SetLocalScale({s, s, s});
        }
        // Tested after the pose is applied, so the end of the curve is always sampled before
        // leaving.
        if (elapsed >= duration) break;
        co_await engine::EndOfFrame();
        // Clamped to land exactly on the end: at 0.98 of a 1 second curve, a frame of 0.05 gives
        // 1.0 and not 1.03.
        elapsed = std::min(elapsed + engine.Time().UnscaledDeltaTime(), duration);
    }
    if (fnCallback) fnCallback();
}


float Unscaled(engine::Engine& e) { return e.Time().UnscaledDeltaTime(); }
float Scaled(engine::Engine& e) { return e.Time().DeltaTime(); }

// Repeats the horizontal animation with a pause between passes. The exit condition is asked only
// before a pass, so a pass that has begun runs to its end. In relative mode each pass starts from
// where the last one stopped: a curve ending at 20 shifts the object 20 further every time.
engine::Routine HorizontalLoop(engine::Ref<engine::GameObject> oObject, AnimationCurve crvX, UIUtilities::Condition fnExit,
                               bool bAbsolute, float fMinPause, float fMaxPause) {
    for (;;) {
        if (fnExit && fnExit()) co_return;
        if (!oObject.Get()) co_return;
        co_await TransformRoutine(oObject, crvX, std::nullopt, bAbsolute, std::nullopt, std::nullopt, {});
        UIUtilities* host = UIUtilities::Instance();
        // If the host reference is empty, the minimum pause is used instead of a random one.
        const float pause = host ? host->m_kRandom.Range(fMinPause, fMaxPause) : fMinPause;
        if (pause > 0) co_await engine::Seconds(pause);
        else co_await engine::NextFrame();  // a loop without pauses still yields
    }
}

// The way from start to end. For Linear and Ease the time is a duration; for Damp it is the
// smoothing time and the length of the slide follows from the motion.
enum class Slide { Linear, Ease, Damp };

engine::Routine StraightSlide(engine::Ref<engine::RectTransform> rt, engine::Vector2 vFrom, engine::Vector2 vTo, Slide eKind,
                              eEase eEaseType, float fTime, UIUtilities::Callback fnCallback) {
    engine::RectTransform* r = rt.Get();
    // A rect that is already gone ends the slide without the callback, and so does one destroyed
    // on the way.
    if (!r) co_return;
    engine::Engine& e = r->GetEngine();
    if (eKind == Slide::Damp) {
        // Lives outside the loop because the damping of one frame continues from the velocity of
        // the one before.
        engine::Vector2 velocity{};
        r->SetAnchoredPosition(vFrom);
        for (;;) {
            r = rt.Get();
            if (!r) co_return;
            const engine::Vector2 p = r->AnchoredPosition();
            // Near and slow are both required, so a fast pass over the target does not end the
            // slide. A start within half a unit ends it at once, as the velocity is still zero.
            if (engine::Vector2::Distance(p, vTo) <= 0.5f && velocity.Magnitude() <= 0.5f) break;
            co_await engine::EndOfFrame();
            r = rt.Get();
            if (!r) co_return;
            const float dt = Unscaled(e);
            r->SetAnchoredPosition({SmoothDamp(p.x, vTo.x, velocity.x, fTime, dt), SmoothDamp(p.y, vTo.y, velocity.y, fTime, dt)});
        }
    } else {
        float elapsed = 0;
        // The position is set before time is added, so the first step draws the start point. A
        // time of 0 makes one pass with t = 1, which avoids the division.
        while (elapsed <= fTime) {
            co_await engine::EndOfFrame();
            r = rt.Get();
            if (!r) co_return;
            const float t = fTime > 0 ? (eKind == Slide::Ease ? MathUtils::EaseNomalized(eEaseType, elapsed, fTime)
                                                               : elapsed / fTime)
                                      : 1.0f;
            r->SetAnchoredPosition(vFrom + (vTo - vFrom) * t);
            elapsed += Unscaled(e);
        }
    }
    // Both ways stop close to the target and not on it: the damped one within half a unit, the
    // timed one at the last t below or equal to 1. This closes the gap.
    if (engine::RectTransform* last = rt.Get()) last->SetAnchoredPosition(vTo);
    if (fnCallback) fnCallback();
}

// Watches a fade that the graphic runs itself. The comparison is exact, so the wait goes on for as
// long as the alpha differs at all from fAlpha, for instance when another fade has taken the
// graphic elsewhere.
engine::Routine AlphaToValue(engine::Ref<engine::Graphic> g, float fAlpha, UIUtilities::Callback fnCallback) {
    auto arrived = [g, fAlpha] {
        const engine::Graphic* p = g.Get();
        return !p || p->RendererAlpha() == fAlpha;
    };
    co_await engine::Until(arrived);
    // Gone before it got there: no callback.
    if (g.Get() && fnCallback) fnCallback();
}

// Goes by time alone and does not look at any graphic, so the callback runs even if the fading
// graphics were destroyed.
engine::Routine WaitThenCall(float fSeconds, UIUtilities::Callback fnCallback) {
    co_await engine::Seconds(fSeconds);
    if (fnCallback) fnCallback();
}

// Drives the alpha of one or many graphics from a curve on unscaled time. A single graphic ends
// the routine when it is destroyed, or, unless looping, when it goes inactive. In a list such
// members are just skipped, so a looping list runs until its routine is stopped. A single graphic
// needs a list of exactly one entry.
engine::Routine AlphaCurve(std::vector<engine::Ref<engine::Graphic>> ag, bool bSingle, AnimationCurve crv, bool bLoop,
                           UIUtilities::Callback fnCallback, engine::Engine& e) {
    const float duration = LastKeyTime(crv);
    std::vector<engine::Color> original;
    original.reserve(ag.size());
    // Missing graphics get a white placeholder, which keeps this list and ag matched by index.
    for (const auto& g : ag) original.push_back(g.Get() ? g.Get()->GetColor() : engine::Color::White());
    float elapsed = 0;
    for (;;) {
        if (bSingle) {
            engine::Graphic* g = ag.front().Get();
            if (!g) break;
            if (!bLoop && (elapsed >= duration || !g->GetGameObject()->ActiveInHierarchy())) break;
        } else if (!bLoop && elapsed >= duration) {
            break;
        }
        const float a = crv.Evaluate(elapsed);
        for (std::size_t i = 0; i < ag.size(); ++i) {
            engine::Graphic* g = ag[i].Get();
            // Inactive list members are passed over but not dropped; they take the current alpha
            // again once active.
            if (!g || (!bSingle && !g->GetGameObject()->ActiveInHierarchy())) continue;
            // Each graphic keeps its own red, green and blue.
            const engine::Color c = bSingle ? original[i] : g->GetColor();
            g->SetColor({c.r, c.g, c.b, a});
        }
        co_await engine::EndOfFrame();
        elapsed += Unscaled(e);
        // Wraps with the overshoot kept: 2.1 on a 2 second curve continues at 0.1. A zero length
        // curve stays at 0, since fmod by zero is not a number.
        if (bLoop && elapsed > duration) elapsed = duration > 0 ? std::fmod(elapsed, duration) : 0.0f;
    }
    if (fnCallback) fnCallback();
}

// Relies on FillOverTime to refuse a null image and a zero duration: the image is used unchecked
// on entry and the duration is a divisor. A negative duration skips the loop and sets the target
// directly.
engine::Routine FillRoutine(engine::Ref<engine::Image> img, float fTarget, float fDuration, UIUtilities::Callback fnCallback) {
    engine::Image* i = img.Get();
    engine::Engine& e = i->GetEngine();
    const float start = i->Fill().amount;
    float elapsed = 0;
    while (elapsed <= fDuration) {
        co_await engine::EndOfFrame();
        i = img.Get();
        if (!i) co_return;
        // From 0.2 to 0.8, half of the duration gives 0.2 + 0.6 * 0.5 = 0.5.
        i->SetFillAmount(start + (fTarget - start) * (elapsed / fDuration));
        elapsed += Unscaled(e);
    }
    // The last step usually falls short of the full duration, so the exact target is written here.
    if (engine::Image* last = img.Get()) last->SetFillAmount(fTarget);
    if (fnCallback) fnCallback();
}

engine::Routine CountRoutine(engine::Ref<engine::Text> label, int iFrom, int iTo, float fDuration, std::string sPostfix,
                             UIUtilities::Callback fnCallback) {
    engine::Text* t = label.Get();
    engine::Engine& e = t->GetEngine();
    // The starting number is shown without the postfix until the first step.
    t->SetText(fmt::format("{}", iFrom));
    float elapsed = 0;
    int shown = iFrom;
    // Forces the first write in the loop, which adds the postfix even while the number still
    // equals iFrom.
    bool bPostfixed = false;
    while (elapsed <= fDuration) {
        co_await engine::EndOfFrame();
        t = label.Get();
        if (!t) co_return;
        const float f = fDuration > 0 ? elapsed / fDuration : 1.0f;
        // Rounds up in both directions: at 0.31 of the way, 0 to 10 shows 4 and 10 to 0 shows 7.
        // Counting up therefore reaches its final number before the time is over.
        const int value = static_cast<int>(std::ceil(static_cast<float>(iFrom) + static_cast<float>(iTo - iFrom) * f));
        // The label changes only when the number does.
        if (value != shown || !bPostfixed) t->SetText(fmt::format("{}{}", value, sPostfix));
        shown = value;
        bPostfixed = true;
        elapsed += Unscaled(e);
    }
    if (engine::Text* last = label.Get()) last->SetText(fmt::format("{}{}", iTo, sPostfix));
    if (fnCallback) fnCallback();
}

// Also accepts null, so callers can pass a reference that may have been emptied.
bool Live(const engine::Image* i) { return i && i->IsActiveAndEnabled(); }

// Plays the frames once on scaled time, so it stands still while the game is paused. Disabling or
// losing the image cuts it short, and the callback still runs.
engine::Routine SpriteOnce(engine::Ref<engine::Image> img, SpriteAnimationDataPtr kData, bool bReverse,
                           UIUtilities::Callback fnCallback) {
    engine::Image* i = img.Get();
    // Missing image or unusable data counts as finished: the callback runs at once, so whoever
    // waits for it is not left hanging.
    if (!i || !kData || !kData->IsValid()) {
        if (fnCallback) fnCallback();
        co_return;
    }
    engine::Engine& e = i->GetEngine();
    // An image not yet enabled gets one frame to become so. If it is still off, the loop is
    // skipped and the routine goes straight to its end.
    if (!Live(i)) co_await engine::NextFrame();
    const float frameTime = kData->FrameTime();
    const float total = kData->Length();
    const int n = kData->FrameCount();
    float elapsed = 0;
    while (elapsed < total && Live(img.Get())) {
        // With a frame time of 0.1, 0.25 elapsed gives frame 2, or frame 3 of six in reverse. The
        // clamp keeps a rounding error near the end from indexing past the last frame.
        int index = std::min(static_cast<int>(std::floor(elapsed / frameTime)), n - 1);
        if (bReverse) index = n - 1 - index;
        img.Get()->SetSprite(kData->m_asFrames[static_cast<std::size_t>(index)]);
        co_await engine::NextFrame();
        elapsed += Scaled(e);
    }
    if (engine::Image* last = img.Get()) last->SetSprite(kData->m_asFrames.back());
    if (fnCallback) fnCallback();
}

// Repeats the frames until the image is destroyed or inactive in the hierarchy. The callback marks
// each completed round and not the end; when the loop stops, or the data is unusable, it is not
// called.
engine::Routine SpriteLoop(engine::Ref<engine::Image> img, SpriteAnimationDataPtr kData, UIUtilities::Callback fnCallback) {
    engine::Image* i = img.Get();
    if (!i || !kData || !kData->IsValid()) co_return;
    engine::Engine& e = i->GetEngine();
    const float frameTime = kData->FrameTime();
    const float total = kData->Length();
    const int n = kData->FrameCount();
    float elapsed = 0;
    for (;;) {
        i = img.Get();
        if (!i || !i->GetGameObject()->ActiveInHierarchy()) co_return;
        const int index = std::min(static_cast<int>(std::floor(elapsed / frameTime)), n - 1);
        // Set only when the frame changes.
        if (i->GetSprite() != kData->m_asFrames[static_cast<std::size_t>(index)])
            i->SetSprite(kData->m_asFrames[static_cast<std::size_t>(index)]);
        elapsed += Scaled(e);
        // The overshoot is carried into the next round, so the rhythm does not drift: 1.03 of a 1
        // second sequence continues at 0.03. One frame longer than several rounds still calls back
        // once.
        if (elapsed >= total) {
            elapsed = std::fmod(elapsed, total);
            if (fnCallback) fnCallback();
        }
        co_await engine::NextFrame();
    }
}

}  // namespace

UIUtilities::~UIUtilities() {
    // Only the component that holds the reference clears it; destroying a surplus one leaves the
    // active host in place.
    if (m_Istance == this) m_Istance = nullptr;
}

void UIUtilities::OnCreate() {
    if (!m_Istance) m_Istance = this;
}

void UIUtilities::OnDestroy() {
    if (m_Istance == this) m_Istance = nullptr;
}

// The base method is named in full because this static function hides it; the short name would
// call itself without end. A disabled host yields an empty handle, and the routine is discarded
// with its callback.
engine::RoutineHandle UIUtilities::StartRoutine(engine::Routine routine) {
    if (!m_Istance || !m_Istance->IsActiveAndEnabled()) return {};
    return m_Istance->engine::Component::StartRoutine(std::move(routine));
}

// Empty and finished handles are ignored, so a caller may stop what it never managed to start.
void UIUtilities::StopRoutine(const engine::RoutineHandle& handle) {
    if (!m_Istance || !handle.IsRunning()) return;
    m_Istance->engine::Component::StopRoutine(handle);
}

// The common entry of the curve-driven moves, turns and scales: a null curve leaves that property
// alone. A null object is accepted and leads straight to the callback.
engine::RoutineHandle UIUtilities::Animate(engine::GameObject* oObject, const AnimationCurve* crvX,
                                           const AnimationCurve* crvY, bool bAbsolute, const AnimationCurve* crvRotationZ,
                                           const AnimationCurve* crvScale, Callback fnCallback) {
    if (!m_Istance) return {};
    return StartRoutine(TransformRoutine(engine::Ref<engine::GameObject>(oObject), Opt(crvX), Opt(crvY), bAbsolute,
                                         Opt(crvRotationZ), Opt(crvScale), std::move(fnCallback)));
}

engine::RoutineHandle UIUtilities::AnimateHorizzontally(engine::GameObject* oObject, const AnimationCurve& crvX,
                                                        bool bAbsolute, Callback fnCallback) {
    return Animate(oObject, &crvX, nullptr, bAbsolute, nullptr, nullptr, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::AnimateVertically(engine::GameObject* oObject, const AnimationCurve& crvY,
                                                     bool bAbsolute, Callback fnCallback) {
    return Animate(oObject, nullptr, &crvY, bAbsolute, nullptr, nullptr, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::AnimateTranslation(engine::GameObject* oObject, const AnimationCurve& crvX,
                                                      const AnimationCurve& crvY, bool bAbsolute) {
    return Animate(oObject, &crvX, &crvY, bAbsolute, nullptr, nullptr);
}

engine::RoutineHandle UIUtilities::AnimateRotation(engine::GameObject* oObject, const AnimationCurve& crvRotationZ,
                                                   Callback fnCallback) {
    // The absolute flag matters only for position curves, so its value has no effect here or in
    // AnimateScale.
    return Animate(oObject, nullptr, nullptr, true, &crvRotationZ, nullptr, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::AnimateScale(engine::GameObject* oObject, const AnimationCurve& crvScale,
                                                Callback fnCallback) {
    return Animate(oObject, nullptr, nullptr, true, nullptr, &crvScale, std::move(fnCallback));
}


engine::RoutineHandle UIUtilities::AnimateHorizzontallyLoop(engine::GameObject* oObject, const AnimationCurve& crvX,
                                                            Condition fnExit, bool bAbsolute) {
    if (!m_Istance) return {};
    // Both pauses are 0, so passes follow each other with one frame between them.
    return StartRoutine(HorizontalLoop(engine::Ref<engine::GameObject>(oObject), crvX, std::move(fnExit), bAbsolute, 0, 0));
}

engine::RoutineHandle UIUtilities::AnimateHorizzontallyLoop(engine::GameObject* oObject, const AnimationCurve& crvX,
                                                            Condition fnExit, float fMinPause, float fMaxPause) {
    if (!m_Istance) return {};
    // The version with pauses is fixed to absolute positions.
    return StartRoutine(
        HorizontalLoop(engine::Ref<engine::GameObject>(oObject), crvX, std::move(fnExit), true, fMinPause, fMaxPause));
}

namespace {
// The shared start of the three straight slides. An object that is null or has no RectTransform
// gives an empty handle and no callback.
engine::RoutineHandle Straight(engine::GameObject* oObject, engine::Vector2 vStart, engine::Vector2 vEnd, bool bReverse,
                               Slide eKind, eEase eEaseType, float fTime, UIUtilities::Callback fnCallback) {
    if (!UIUtilities::Instance()) return {};
    engine::RectTransform* rt = oObject ? oObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return {};
    // Swapping the ends reverses the whole slide: (0, 0) to (100, 0) starts at 100 and finishes at
    // 0.
    if (bReverse) std::swap(vStart, vEnd);
    return UIUtilities::StartRoutine(
        StraightSlide(engine::Ref<engine::RectTransform>(rt), vStart, vEnd, eKind, eEaseType, fTime, std::move(fnCallback)));
}
}  // namespace

engine::RoutineHandle UIUtilities::AnimateTranslation(engine::GameObject* oObject, engine::Vector2 vStart, engine::Vector2 vEnd,
                                                      bool bReverse, float fDuration, Callback fnCallback) {
    // The ease type is only a filler; a Linear slide does not read it.
    return Straight(oObject, vStart, vEnd, bReverse, Slide::Linear, eEase::Linear, fDuration, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::AnimateTranslationEase(engine::GameObject* oObject, engine::Vector2 vStart,
                                                          engine::Vector2 vEnd, eEase eEaseType, bool bReverse,
                                                          float fDuration, Callback fnCallback) {
    return Straight(oObject, vStart, vEnd, bReverse, Slide::Ease, eEaseType, fDuration, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::AnimateTranslationSmoothDamp(engine::GameObject* oObject, engine::Vector2 vStart,
                                                                engine::Vector2 vEnd, bool bReverse, float fSmoothTime,
                                                                Callback fnCallback) {
    return Straight(oObject, vStart, vEnd, bReverse, Slide::Damp, eEase::Linear, fSmoothTime, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::ChangeAlphaOvertime(engine::Graphic* gGraphic, float fAlpha, float fDuration,
                                                       Callback fnCallback) {
    if (!m_Istance || !gGraphic) return {};
    // The graphic carries out the fade itself and the routine only watches for its end. With a
    // disabled host the fade still happens, but the callback is lost.
    gGraphic->CrossFadeAlpha(fAlpha, fDuration, true);
    return StartRoutine(AlphaToValue(engine::Ref<engine::Graphic>(gGraphic), fAlpha, std::move(fnCallback)));
}

engine::RoutineHandle UIUtilities::ChangeAlphaOvertime(const std::vector<engine::Graphic*>& agGraphics, float fAlpha,
                                                       float fDuration, Callback fnCallback) {
    if (!m_Istance) return {};
    for (engine::Graphic* g : agGraphics)
        if (g) g->CrossFadeAlpha(fAlpha, fDuration, true);
    // One callback serves the whole list, so it follows the duration and not any single graphic.
    // An empty list waits just the same and then calls back.
    return StartRoutine(WaitThenCall(fDuration, std::move(fnCallback)));
}

engine::RoutineHandle UIUtilities::ChangeAlphaOvertime(engine::Graphic* gGraphic, const AnimationCurve& crvAlpha,
                                                       Callback fnCallback) {
    if (!m_Istance || !gGraphic) return {};
    // The engine comes from the host because the graphic may already be gone when the routine
    // needs the clock.
    return StartRoutine(
        AlphaCurve({engine::Ref<engine::Graphic>(gGraphic)}, true, crvAlpha, false, std::move(fnCallback), m_Istance->GetEngine()));
}

namespace {
// Null entries become empty references and keep their place; AlphaCurve passes over them.
std::vector<engine::Ref<engine::Graphic>> Refs(const std::vector<engine::Graphic*>& ag) {
    std::vector<engine::Ref<engine::Graphic>> out;
    out.reserve(ag.size());
    for (engine::Graphic* g : ag) out.emplace_back(g);
    return out;
}
}  // namespace

engine::RoutineHandle UIUtilities::ChangeAlphaOvertime(const std::vector<engine::Graphic*>& agGraphics,
                                                       const AnimationCurve& crvAlpha, Callback fnCallback) {
    // An empty list is refused here, so unlike the fixed-target version no callback follows.
    if (!m_Istance || agGraphics.empty()) return {};
    return StartRoutine(AlphaCurve(Refs(agGraphics), false, crvAlpha, false, std::move(fnCallback), m_Istance->GetEngine()));
}

engine::RoutineHandle UIUtilities::ChangeAlphaOvertimeLoop(engine::Graphic* gGraphic, const AnimationCurve& crvAlpha) {
    if (!m_Istance || !gGraphic) return {};
    // Takes no callback: the loop ends when the graphic is destroyed or the returned handle is
    // stopped.
    return StartRoutine(AlphaCurve({engine::Ref<engine::Graphic>(gGraphic)}, true, crvAlpha, true, {}, m_Istance->GetEngine()));
}

engine::RoutineHandle UIUtilities::ChangeAlphaOvertimeLoop(const std::vector<engine::Graphic*>& agGraphics,
                                                           const AnimationCurve& crvAlpha) {
    if (!m_Istance || agGraphics.empty()) return {};
    return StartRoutine(AlphaCurve(Refs(agGraphics), false, crvAlpha, true, {}, m_Istance->GetEngine()));
}

engine::RoutineHandle UIUtilities::ChangeColorOverTime(engine::Graphic* gGraphic, engine::Color cTarget, float fDuration,
                                                       Callback fnCallback) {
    if (!m_Istance || !gGraphic) return {};
    gGraphic->CrossFadeColor(cTarget, fDuration, false, true);
    // The callback is timed by the duration and does not check that the colour was reached.
    return StartRoutine(WaitThenCall(fDuration, std::move(fnCallback)));
}

void UIUtilities::SetAlpha(engine::Graphic* gGraphic, float fAlpha) {
    if (gGraphic) gGraphic->SetAlpha(fAlpha);
}

engine::RoutineHandle UIUtilities::FillOverTime(engine::Image* imgImage, float fTarget, float fDuration, Callback fnCallback) {
    // Bad arguments are reported before the host is checked, so the errors show up in scenes
    // without a host too.
    if (!imgImage) {
        engine::Log::Error("FillOverTime impossible on null image");
        return {};
    }
    if (fDuration == 0) {
        engine::Log::Error("FillOverTime can't have 0 duration");
        return {};
    }
    if (!m_Istance) return {};
    return StartRoutine(FillRoutine(engine::Ref<engine::Image>(imgImage), fTarget, fDuration, std::move(fnCallback)));
}

engine::RoutineHandle UIUtilities::CountOverTime(engine::Text* tLabel, int iFrom, int iTo, float fDuration, std::string sPostfix,
                                                 Callback fnCallback) {
    if (!m_Istance || !tLabel) return {};
    return StartRoutine(
        CountRoutine(engine::Ref<engine::Text>(tLabel), iFrom, iTo, fDuration, std::move(sPostfix), std::move(fnCallback)));
}

engine::RoutineHandle UIUtilities::PlaySpriteAnimation(engine::Image* imgImage, SpriteAnimationDataPtr kData, bool bReverse,
                                                       Callback fnCallback) {
    if (!m_Istance) return {};
    // The image and data are not checked here, because SpriteOnce answers missing ones by calling
    // back at once.
    return StartRoutine(SpriteOnce(engine::Ref<engine::Image>(imgImage), std::move(kData), bReverse, std::move(fnCallback)));
}

engine::RoutineHandle UIUtilities::PlaySpriteAnimationLoop(engine::Image* imgImage, SpriteAnimationDataPtr kData,
                                                           Callback fnCallback) {
    if (!m_Istance) return {};
    return StartRoutine(SpriteLoop(engine::Ref<engine::Image>(imgImage), std::move(kData), std::move(fnCallback)));
}

void UIUtilities::SetAnimationFrame(engine::Image* imgImage, const SpriteAnimationData* kData, int iFrame) {
    // A frame outside 0 to FrameCount - 1 is ignored and the image keeps its sprite.
    if (!imgImage || !kData || iFrame < 0 || iFrame >= kData->FrameCount()) return;
    imgImage->SetSprite(kData->m_asFrames[static_cast<std::size_t>(iFrame)]);
}

std::vector<engine::Vector2> UIUtilities::InstantiateUIHorizzontalPositioner(int iCount, float fElementWidth, float fPadding) {
    std::vector<engine::Vector2> out;
    const float n = static_cast<float>(iCount);
    const float w = fElementWidth;
    // Centres the row on 0 by subtracting half its width less half an element. Three elements of
    // 100 with padding 10 span 320, so the offset is 160 - 50 = 110 and the centres lie at -110, 0
    // and 110. A count of zero or less gives an empty list.
    for (int i = 0; i < iCount; ++i)
        out.push_back({static_cast<float>(i) * (w + fPadding) - ((n * w + (n - 1) * fPadding) / 2 - w / 2), 0});
    return out;
}

void UIUtilities::SetPosition(engine::RectTransform* rtElement, engine::Transform* tTarget) {
    if (!rtElement || !tTarget) return;
    engine::Transform* t = rtElement->GetTransform();
    // Remembered before the element is lent to the target, as it has to return there at the end.
    engine::Transform* parent = t->Parent();
    // As a child of the target, a zero local position and unit scale mean the target's own place
    // and scale. Going back to the old parent with true keeps that result in world space, so the
    // order of these calls matters.
    t->SetParent(tTarget, false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetParent(parent, true);
}

void UIUtilities::SetNavigation(engine::Selectable* kOrigin, engine::Selectable* kUp, engine::Selectable* kDown,
                                engine::Selectable* kLeft, engine::Selectable* kRight, engine::Navigation::Mode eMode) {
    if (!kOrigin) return;
    // Works on a copy of the present settings, so any field not assigned below survives. All four
    // neighbours are overwritten, and a null one removes the link in that direction.
    engine::Navigation nav = kOrigin->GetNavigation();
    nav.mode = eMode;
    nav.selectOnUp = kUp;
    nav.selectOnDown = kDown;
    nav.selectOnLeft = kLeft;
    nav.selectOnRight = kRight;
    kOrigin->SetNavigation(nav);
}

void UIUtilities::SetExplicitNavigation(engine::Selectable* kOrigin, engine::Selectable* kUp, engine::Selectable* kDown,
                                        engine::Selectable* kLeft, engine::Selectable* kRight) {
    SetNavigation(kOrigin, kUp, kDown, kLeft, kRight, engine::Navigation::Mode::Explicit);
}

}  // namespace calyx
