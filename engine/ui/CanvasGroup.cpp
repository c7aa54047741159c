#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

namespace {

// Selectables ask every frame; an engine that never had a group has nothing to walk.
bool MayHaveGroups(const GameObject& object) {
    const CanvasRegistry* registry = CanvasRegistry::Find(object.GetEngine());
    return registry && registry->HadCanvasGroup();
}

// Calls fn on each enabled group from the object upwards until one ignores its parents.
template <class F>
void WalkGroups(const GameObject& object, F&& fn) {
    for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
        const GameObject& go = *t->GetGameObject();
        bool stop = false;
        for (std::size_t i = 0, n = go.ComponentCount(); i < n; ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(go.GetComponentAt(i));
            if (!g || !g->IsEnabled()) continue;
            fn(*g);
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::OnAttach() { CanvasRegistry::Of(GetEngine()).NoteCanvasGroup(); }

void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::GroupAlpha(const GameObject& object) {
    if (!MayHaveGroups(object)) return 1.0f;
    float a = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    return !MayHaveGroups(object) || WalkInteraction(object);
}

bool CanvasGroup::WalkInteraction(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    if (!MayHaveGroups(object)) return true;
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts(); });
    return ok;
}

}  // namespace engine
