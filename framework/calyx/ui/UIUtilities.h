/*
 * Runs timed effects on interface elements and lays out copies of a template, all through static
 * calls. A timed call gives back a handle that StopRoutine accepts, so the caller can cut the
 * effect short. The copying helpers work differently: they need no host, take the engine from the
 * template's own object, and hand Copies a small function that turns an index and the template's
 * size into a position. Their bodies stand in this header because a template has to be visible
 * wherever it is instantiated.
 */
#pragma once
// Static helpers for interface elements: curve-driven and straight slides, rotations and
// scalings of a rectangle, opacity and colour fades, fills, counters, sprite sequences on an
// image, placement of copies and controller navigation. Every timed operation runs as a routine on the one host component and returns
// its handle; with no host nothing happens and the handle is empty (no callback either).

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/math/MathUtils.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace calyx {

// Callers go through the static functions; the instance is there to host the routines and to keep
// the random stream that the pauses draw from.
class UIUtilities : public engine::Component {
public:
    using Callback = std::function<void()>;

    ~UIUtilities() override;

    // Can be null, for instance after ResetForTests, so test the result before using it.
    static UIUtilities* Instance() { return m_Istance; }

    // Keep the returned handle if the routine may have to end early, since StopRoutine identifies
    // it by nothing else.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void StopRoutine(const engine::RoutineHandle& handle);

    // An omitted callback arrives as an empty std::function, and calling an empty one throws
    // std::bad_function_call, so a body must test it before the call. The same holds for each
    // defaulted callback below.
    static engine::RoutineHandle AnimateHorizzontally(engine::GameObject* oObject, const engine::AnimationCurve& crvX,
                                                      bool bAbsolute = true, Callback fnCallback = {});
    static engine::RoutineHandle AnimateVertically(engine::GameObject* oObject, const engine::AnimationCurve& crvY,
                                                   bool bAbsolute = true, Callback fnCallback = {});
    // Has no callback parameter; a caller that needs one with both position curves can use
    // Animate, which takes the curves by pointer.
    static engine::RoutineHandle AnimateTranslation(engine::GameObject* oObject, const engine::AnimationCurve& crvX,
                                                    const engine::AnimationCurve& crvY, bool bAbsolute = true);
    // Null curves leave their channel alone.
    static engine::RoutineHandle Animate(engine::GameObject* oObject, const engine::AnimationCurve* crvX,
                                         const engine::AnimationCurve* crvY, bool bAbsolute,
                                         const engine::AnimationCurve* crvRotationZ, const engine::AnimationCurve* crvScale,
                                         Callback fnCallback = {});
    static engine::RoutineHandle AnimateRotation(engine::GameObject* oObject, const engine::AnimationCurve& crvRotationZ,
                                                 Callback fnCallback = {});
    static engine::RoutineHandle AnimateScale(engine::GameObject* oObject, const engine::AnimationCurve& crvScale,
                                              Callback fnCallback = {});

    using Condition = std::function<bool()>;
    // Repeats the slide until the exit condition holds, pausing a random time (scaled seconds)
    // between the two bounds after each pass.
    static engine::RoutineHandle AnimateHorizzontallyLoop(engine::GameObject* oObject, const engine::AnimationCurve& crvX,
                                                          Condition fnExit, bool bAbsolute = true);
    // Chosen only when both pause bounds are given. With four arguments the overload above wins,
    // and a lone 0.5f in last place would silently convert to bAbsolute = true.
    static engine::RoutineHandle AnimateHorizzontallyLoop(engine::GameObject* oObject, const engine::AnimationCurve& crvX,
                                                          Condition fnExit, float fMinPause, float fMaxPause);
    // Straight, eased and damped slides between two anchored positions (end to start when reversed).
    static engine::RoutineHandle AnimateTranslation(engine::GameObject* oObject, engine::Vector2 vStart, engine::Vector2 vEnd,
                                                    bool bReverse, float fDuration, Callback fnCallback = {});
    static engine::RoutineHandle AnimateTranslationEase(engine::GameObject* oObject, engine::Vector2 vStart,
                                                        engine::Vector2 vEnd, eEase eEaseType, bool bReverse, float fDuration,
                                                        Callback fnCallback = {});
    // Takes a smoothing time where the two slides above take a duration, so a value tuned for one
    // does not carry over to the other.
    static engine::RoutineHandle AnimateTranslationSmoothDamp(engine::GameObject* oObject, engine::Vector2 vStart,
                                                              engine::Vector2 vEnd, bool bReverse, float fSmoothTime,
                                                              Callback fnCallback = {});

    // The rendered opacity cross-fades to the value (real time); the callback once it is there.
    static engine::RoutineHandle ChangeAlphaOvertime(engine::Graphic* gGraphic, float fAlpha, float fDuration,
                                                     Callback fnCallback = {});
    // One handle is returned for the whole list, so its graphics cannot be stopped one at a time
    // through it.
    static engine::RoutineHandle ChangeAlphaOvertime(const std::vector<engine::Graphic*>& agGraphics, float fAlpha,
                                                     float fDuration, Callback fnCallback = {});
    // The colour's alpha follows the curve once (its last key is not applied).
    static engine::RoutineHandle ChangeAlphaOvertime(engine::Graphic* gGraphic, const engine::AnimationCurve& crvAlpha,
                                                     Callback fnCallback = {});
    static engine::RoutineHandle ChangeAlphaOvertime(const std::vector<engine::Graphic*>& agGraphics,
                                                     const engine::AnimationCurve& crvAlpha, Callback fnCallback = {});
    // Offers neither an exit condition nor a callback, so the handle is the caller's means of
    // ending the loop.
    static engine::RoutineHandle ChangeAlphaOvertimeLoop(engine::Graphic* gGraphic, const engine::AnimationCurve& crvAlpha);
    static engine::RoutineHandle ChangeAlphaOvertimeLoop(const std::vector<engine::Graphic*>& agGraphics,
                                                         const engine::AnimationCurve& crvAlpha);
    static engine::RoutineHandle ChangeColorOverTime(engine::Graphic* gGraphic, engine::Color cTarget, float fDuration,
                                                     Callback fnCallback = {});
    static void SetAlpha(engine::Graphic* gGraphic, float fAlpha);
    static engine::RoutineHandle FillOverTime(engine::Image* imgImage, float fTarget, float fDuration,
                                              Callback fnCallback = {});
    // The postfix comes before the callback, so a caller that wants only the callback still has to
    // pass {} for the text.
    static engine::RoutineHandle CountOverTime(engine::Text* tLabel, int iFrom, int iTo, float fDuration,
                                               std::string sPostfix = {}, Callback fnCallback = {});

    // Frame sequences on an image, on scaled time.
    static engine::RoutineHandle PlaySpriteAnimation(engine::Image* imgImage, SpriteAnimationDataPtr kData,
                                                     bool bReverse = false, Callback fnCallback = {});
    static engine::RoutineHandle PlaySpriteAnimationLoop(engine::Image* imgImage, SpriteAnimationDataPtr kData,
                                                         Callback fnCallback = {});
    // Returns no handle: this sets a single frame and leaves nothing running that could be
    // stopped.
    static void SetAnimationFrame(engine::Image* imgImage, const SpriteAnimationData* kData, int iFrame);

    // Copies of a template under the parent: at its centre, or in a row or column centred on it.
    template <class T>
    static std::vector<T*> InstantiateUI(int iCount, const T& kTemplate, engine::Transform* tParent);
    template <class T>
    static std::vector<T*> InstantiateUIHorizzontally(int iCount, const T& kTemplate, engine::Transform* tParent,
                                                      float fPadding);
    template <class T>
    static std::vector<T*> InstantiateUIVertically(int iCount, const T& kTemplate, engine::Transform* tParent,
                                                   float fVerticalPadding, float fHorizontalPadding = 0);
    // Gives positions without creating anything. The caller supplies the element width here,
    // whereas InstantiateUIHorizzontally reads it from the template.
    static std::vector<engine::Vector2> InstantiateUIHorizzontalPositioner(int iCount, float fElementWidth, float fPadding);

    static void SetPosition(engine::RectTransform* rtElement, engine::Transform* tTarget);
    // The four neighbours share one type, so swapped arguments still compile; the order is up,
    // down, left, right.
    static void SetNavigation(engine::Selectable* kOrigin, engine::Selectable* kUp, engine::Selectable* kDown,
                              engine::Selectable* kLeft, engine::Selectable* kRight, engine::Navigation::Mode eMode);
    static void SetExplicitNavigation(engine::Selectable* kOrigin, engine::Selectable* kUp, engine::Selectable* kDown,
                                      engine::Selectable* kLeft, engine::Selectable* kRight);
    // The vertical axis runs from 0 at the bottom to 1 at the top, and the horizontal one from 0
    // at the left to 1 at the right.
    static void ScrollRectToTop(engine::ScrollRect* kScroll) { SetScroll(kScroll, {0, 1}); }
    static void ScrollToBottom(engine::ScrollRect* kScroll) { SetScroll(kScroll, {0, 0}); }
    static void ScrollRectToLeft(engine::ScrollRect* kScroll) { SetScroll(kScroll, {0, 0}); }
    static void ScrollRectToRight(engine::ScrollRect* kScroll) { SetScroll(kScroll, {1, 0}); }

    // Forgets the host (tests).
    static void ResetForTests() { m_Istance = nullptr; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Writes both axes at once, so the axis a caller did not ask about goes to 0 as well. A null
    // scroll rect is ignored.
    static void SetScroll(engine::ScrollRect* kScroll, engine::Vector2 v) {
        if (kScroll) kScroll->SetNormalizedPosition(v);
    }
    // fnPlace receives the copy's index, counted from 0, and the template's size, and returns the
    // anchored position for that copy.
    template <class T>
    static std::vector<T*> Copies(int iCount, const T& kTemplate, engine::Transform* tParent,
                                  const std::function<engine::Vector2(int, engine::Vector2)>& fnPlace);

    // Plain pointer to the host; clearing it in ResetForTests does not destroy the component.
    static UIUtilities* m_Istance;

public:
    // Random pauses draw from the host's own stream, never the match's.
    engine::Random m_kRandom{0x0A11u};
};

template <class T>
std::vector<T*> UIUtilities::Copies(int iCount, const T& kTemplate, engine::Transform* tParent,
                                    const std::function<engine::Vector2(int, engine::Vector2)>& fnPlace) {
    std::vector<T*> out;
    engine::GameObject* original = kTemplate.GetGameObject();
    // Must come before the reserve below, where a negative count cast to size_t would become an
    // enormous request. It also covers the row and column helpers, which compute with the count
    // unchecked.
    if (!original || iCount <= 0) return out;
    engine::Engine& e = original->GetEngine();
    const engine::RectTransform* templateRect = original->GetComponent<engine::RectTransform>();
    // Read once from the template and used for every copy. Without a rectangle the size is zero,
    // so neighbours in a row lie just the padding apart.
    const engine::Vector2 size = templateRect ? templateRect->SizeDelta() : engine::Vector2{};
    out.reserve(static_cast<std::size_t>(iCount));
    for (int i = 0; i < iCount; ++i) {
        engine::GameObject* copy = e.Instantiate(*original, tParent, false);
        // A failed copy still uses up its index. If the second of three fails, the result holds
        // slots 0 and 2 with a gap between them, so the result can be shorter than iCount and its
        // indices need not match the slots.
        if (!copy) continue;
        // A copy without a rectangle is not positioned but is still returned.
        if (auto* rt = copy->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(fnPlace(i, size));
        // The vector holds plain pointers to components living on the copies; it does not own
        // them.
        out.push_back(copy->GetComponent<T>());
    }
    return out;
}

template <class T>
std::vector<T*> UIUtilities::InstantiateUI(int iCount, const T& kTemplate, engine::Transform* tParent) {
    // Ignores index and size, so the copies all share anchored position zero.
    return Copies<T>(iCount, kTemplate, tParent, [](int, engine::Vector2) { return engine::Vector2{}; });
}

template <class T>
std::vector<T*> UIUtilities::InstantiateUIHorizzontally(int iCount, const T& kTemplate, engine::Transform* tParent,
                                                        float fPadding) {
    // The requested count, not the number of copies that succeed, so a failure does not shift the
    // others.
    const float n = static_cast<float>(iCount);
    return Copies<T>(iCount, kTemplate, tParent, [n, fPadding](int i, engine::Vector2 s) {
        const float w = s.x;
        // Steps by width plus padding, then subtracts half the row's length less half an element,
        // because the position refers to an element's middle. Three copies 100 wide with padding
        // 20 span 340, the shift is 170 - 50 = 120, and x becomes -120, 0 and 120. A single copy
        // lands on 0 whatever the padding.
        return engine::Vector2{static_cast<float>(i) * (w + fPadding) - ((n * w + (n - 1) * fPadding) / 2 - w / 2), 0};
    });
}

template <class T>
std::vector<T*> UIUtilities::InstantiateUIVertically(int iCount, const T& kTemplate, engine::Transform* tParent,
                                                     float fVerticalPadding, float fHorizontalPadding) {
    const float n = static_cast<float>(iCount);
    return Copies<T>(iCount, kTemplate, tParent, [n, fVerticalPadding, fHorizontalPadding](int i, engine::Vector2 s) {
        const float h = s.y;
        const float fi = static_cast<float>(i);
        // The vertical part uses the row formula with the height: two copies 40 high with padding
        // 10 span 90, the shift is 45 - 20 = 25, and y becomes -25 and 25. The horizontal part
        // moves each further copy sideways by fHorizontalPadding; at its default of 0 the column
        // is straight.
        return engine::Vector2{fi * fHorizontalPadding - n * fHorizontalPadding / 2,
                               fi * (h + fVerticalPadding) - ((n * h + (n - 1) * fVerticalPadding) / 2 - h / 2)};
    });
}

}  // namespace calyx
