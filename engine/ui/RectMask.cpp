#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask::ClipRect() const {
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->ScreenRect() : Rect{};
}

bool RectMask::ClipRectFor(const GameObject& object, Rect& out) {
    bool any = false;
    for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
        for (RectMask* m : t->GetGameObject()->GetComponents<RectMask>()) {
            if (!m->IsEnabled()) continue;
            Rect r = m->ClipRect();
            out = any ? Rect::Intersect(out, r) : r;
            any = true;
        }
    }
    return any;
}

}  // namespace engine
