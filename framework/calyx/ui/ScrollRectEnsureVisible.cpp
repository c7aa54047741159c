/*
 * Centres an item by measuring how far it lies from the middle of the mask and converting that
 * distance into a change of the scroll view's normalized position. OnCreate collects the scroll
 * view, its content and the mask; CenterOnItem computes the target and either jumps there or
 * starts the Scroll routine. One routine handle is kept, so a new request replaces the motion
 * under way.
 */
#include "framework/calyx/ui/ScrollRectEnsureVisible.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectMask.h"

namespace calyx {

namespace {

// The rectangle's centre in world space, whatever its pivot.
engine::Vector3 WorldCentre(const engine::RectTransform& rt) {
    const engine::Rect r = rt.GetRect();
    const engine::Vector2 pivot = rt.Pivot();
    const engine::Vector3 local = rt.GetTransform()->LocalPosition();
    // The local position is where the pivot sits, so the centre is offset from it: at width 100, a
    // pivot of 0 adds 50 and a pivot of 1 subtracts 50.
    const engine::Vector3 centre{local.x + (0.5f - pivot.x) * r.width, local.y + (0.5f - pivot.y) * r.height, local.z};
    const engine::Transform* parent = rt.GetTransform()->Parent();
    return parent ? parent->TransformPoint(centre) : centre;
}

}  // namespace

void ScrollRectEnsureVisible::OnCreate() {
    mScrollRect = GetComponent<engine::ScrollRect>();
    mScrollTransform = GetComponent<engine::RectTransform>();
    if (engine::ScrollRect* s = mScrollRect.Get()) mContent = s->Content();
    // An authored mask wins; otherwise a RectMask found among the children is used, and the scroll
    // view's own viewport comes last.
    if (!maskTransform.Get()) {
        if (auto* mask = GetGameObject()->GetComponentInChildren<engine::RectMask>(true))
            maskTransform = mask->GetGameObject()->GetComponent<engine::RectTransform>();
        else if (engine::ScrollRect* s = mScrollRect.Get())
            maskTransform = s->Viewport();
    }
}

void ScrollRectEnsureVisible::CenterOnItem(engine::RectTransform* kItem) {
    engine::ScrollRect* scroll = mScrollRect.Get();
    engine::RectTransform* view = mScrollTransform.Get();
    engine::RectTransform* content = mContent.Get();
    engine::RectTransform* mask = maskTransform.Get();
    if (!kItem || !scroll || !view || !content || !mask) return;

    const engine::Transform* t = view->GetTransform();
    // Both centres are brought into the view's space, so their difference can be compared with the
    // rectangle sizes below.
    const engine::Vector3 itemCentre = t->InverseTransformPoint(WorldCentre(*kItem));
    const engine::Vector3 maskCentre = t->InverseTransformPoint(WorldCentre(*mask));
    const engine::Vector3 d = maskCentre - itemCentre;
    const engine::Vector2 contentSize = content->GetRect().Size();
    const engine::Vector2 viewSize = mask->GetRect().Size();
    // A content no larger than the view has nowhere to scroll on that axis.
    const float spanX = contentSize.x - viewSize.x, spanY = contentSize.y - viewSize.y;
    // The normalized position covers the overflow, not the whole content. With content 1000 high,
    // a view of 400 and an item 150 below the centre, d.y is 150 and the step 150 / 600 = 0.25, so
    // 0.5 becomes 0.25.
    const engine::Vector2 step{scroll->Horizontal() && spanX != 0 ? d.x / spanX : 0.0f,
                               scroll->Vertical() && spanY != 0 ? d.y / spanY : 0.0f};
    engine::Vector2 target = scroll->NormalizedPosition() - step;
    if (scroll->GetMovementType() != engine::ScrollRect::MovementType::Unrestricted) {
        target.x = std::clamp(target.x, 0.0f, 1.0f);
        target.y = std::clamp(target.y, 0.0f, 1.0f);
    }
    // Two running routines would both write the position each frame.
    if (m_cScroll.IsRunning()) StopRoutine(m_cScroll);
    if (m_fCenterOnItemScrollTime <= 0 || !IsActiveAndEnabled()) {
        scroll->SetNormalizedPosition(target);
        return;
    }
    m_cScroll = StartRoutine(Scroll(target, m_fCenterOnItemScrollTime));
}

engine::Routine ScrollRectEnsureVisible::Scroll(engine::Vector2 vTarget, float fTime) {
    engine::ScrollRect* scroll = mScrollRect.Get();
    if (!scroll) co_return;
    const engine::Vector2 start = scroll->NormalizedPosition();
    float elapsed = 0;
    while (elapsed < fTime) {
        const float k = MathUtils::Ease(m_eScrollEase, elapsed, 0, 1, fTime);
        // The scroll view is fetched again after each wait, since it may have gone in the
        // meantime.
        if (engine::ScrollRect* s = mScrollRect.Get()) s->SetNormalizedPosition(start + (vTarget - start) * k);
        co_await engine::NextFrame();
        elapsed += GetEngine().Time().DeltaTime();
    }
    // The loop ends without writing the final value: with fTime 0.25 and frames of 0.1 the last
    // eased write is at 0.2, so the exact target is set here.
    if (engine::ScrollRect* s = mScrollRect.Get()) s->SetNormalizedPosition(vTarget);
}

}  // namespace calyx
