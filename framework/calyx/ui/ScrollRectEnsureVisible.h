#pragma once
// Scrolls a scroll view so that an item comes to the middle of its viewport, with an eased
// motion (the controller walking through a long list).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/calyx/math/MathUtils.h"

namespace calyx {

class ScrollRectEnsureVisible : public engine::Component {
public:
    void CenterOnItem(engine::RectTransform* kItem);

    engine::Ref<engine::RectTransform> maskTransform;
    eEase m_eScrollEase = eEase::QuadraticOut;
    float m_fCenterOnItemScrollTime = 0.25f;

protected:
    void OnCreate() override;

private:
    engine::Routine Scroll(engine::Vector2 vTarget, float fTime);

    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::RectTransform> mScrollTransform;
    engine::Ref<engine::RectTransform> mContent;
    engine::RoutineHandle m_cScroll;
};

}  // namespace calyx
