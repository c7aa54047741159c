#include "framework/calyx/ui/UIUtilities.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace calyx {

UIUtilities* UIUtilities::m_Istance = nullptr;

namespace {

using engine::AnimationCurve;
using OptCurve = std::optional<AnimationCurve>;

OptCurve Opt(const AnimationCurve* c) { return c ? OptCurve(*c) : OptCurve(); }

float LastKeyTime(const AnimationCurve& c) { return c.Keys().empty() ? 0.0f : c.Keys().back().time; }

// The first given curve sets the duration (one ending at 0 lets the next one do it); a later
// curve of another length is reported and the first length stays.
float CheckDurations(const OptCurve* curves, int n) {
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

engine::Routine TransformRoutine(engine::Ref<engine::GameObject> oObject, OptCurve crvX, OptCurve crvY, bool bAbsolute,
                                 OptCurve crvRot, OptCurve crvScale, UIUtilities::Callback fnCallback) {
    const OptCurve curves[4] = {crvX, crvY, crvRot, crvScale};
    const float duration = CheckDurations(curves, 4);
    engine::GameObject* go = oObject.Get();
    engine::RectTransform* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!go || duration == 0) {
        if (fnCallback) fnCallback();
        co_return;
    }
    const engine::Vector2 start = rt ? rt->AnchoredPosition() : engine::Vector2{};
    float elapsed = 0;
    engine::Engine& engine = go->GetEngine();
    for (;;) {
        go = oObject.Get();
        if (!go) break;
        if (rt && (crvX || crvY)) {
            float x = start.x, y = start.y;
            if (crvX) x = bAbsolute ? crvX->Evaluate(elapsed) : start.x + crvX->Evaluate(elapsed);
            if (crvY) y = bAbsolute ? crvY->Evaluate(elapsed) : start.y + crvY->Evaluate(elapsed);
            rt->SetAnchoredPosition({x, y});
        }
        if (crvRot) go->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, crvRot->Evaluate(elapsed)));
        if (crvScale) {
            const float s = crvScale->Evaluate(elapsed);
            go->GetTransform()->SetLocalScale({s, s, s});
        }
        if (elapsed >= duration) break;
        co_await engine::EndOfFrame();
        elapsed = std::min(elapsed + engine.Time().UnscaledDeltaTime(), duration);
    }
    if (fnCallback) fnCallback();
}

}  // namespace

UIUtilities::~UIUtilities() {
    if (m_Istance == this) m_Istance = nullptr;
}

void UIUtilities::OnCreate() {
    if (!m_Istance) m_Istance = this;
}

void UIUtilities::OnDestroy() {
    if (m_Istance == this) m_Istance = nullptr;
}

engine::RoutineHandle UIUtilities::StartRoutine(engine::Routine routine) {
    if (!m_Istance || !m_Istance->IsActiveAndEnabled()) return {};
    return m_Istance->engine::Component::StartRoutine(std::move(routine));
}

void UIUtilities::StopRoutine(const engine::RoutineHandle& handle) {
    if (!m_Istance || !handle.IsRunning()) return;
    m_Istance->engine::Component::StopRoutine(handle);
}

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
    return Animate(oObject, nullptr, nullptr, true, &crvRotationZ, nullptr, std::move(fnCallback));
}

engine::RoutineHandle UIUtilities::AnimateScale(engine::GameObject* oObject, const AnimationCurve& crvScale,
                                                Callback fnCallback) {
    return Animate(oObject, nullptr, nullptr, true, nullptr, &crvScale, std::move(fnCallback));
}

}  // namespace calyx
