#pragma once
// Static helpers for interface elements: curve-driven slides, rotations and scalings of a
// rectangle. Every timed operation runs as a routine on the one host component and returns
// its handle; with no host nothing happens and the handle is empty (no callback either).

#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace calyx {

class UIUtilities : public engine::Component {
public:
    using Callback = std::function<void()>;

    ~UIUtilities() override;

    static UIUtilities* Instance() { return m_Istance; }

    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void StopRoutine(const engine::RoutineHandle& handle);

    static engine::RoutineHandle AnimateHorizzontally(engine::GameObject* oObject, const engine::AnimationCurve& crvX,
                                                      bool bAbsolute = true, Callback fnCallback = {});
    static engine::RoutineHandle AnimateVertically(engine::GameObject* oObject, const engine::AnimationCurve& crvY,
                                                   bool bAbsolute = true, Callback fnCallback = {});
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

    // Forgets the host (tests).
    static void ResetForTests() { m_Istance = nullptr; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static UIUtilities* m_Istance;
};

}  // namespace calyx
