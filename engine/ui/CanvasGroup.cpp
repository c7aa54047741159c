#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Calls fn on each enabled group from the object upwards until one ignores its parents.
template <class F>
void WalkGroups(const GameObject& object, F&& fn) {
    for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetGameObject()->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            fn(*g);
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts(); });
    return ok;
}

}  // namespace engine
