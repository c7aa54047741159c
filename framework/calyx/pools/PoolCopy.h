#pragma once
// The one way every pool makes a copy of its template, so the placement rule lives in one place.

#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"

namespace calyx::pooling {

// A deactivated copy of the template's object, as a child of tParent: keeping the template's
// local placement (relative to tParent), or its world placement when bIgnorePosition.
// Null if the engine could not build one.
inline engine::GameObject* CopyObject(const engine::GameObject& oTemplate, engine::Transform* tParent,
                                      bool bIgnorePosition) {
    engine::GameObject* oCopy = oTemplate.GetEngine().Instantiate(oTemplate, tParent, bIgnorePosition);
    if (oCopy) oCopy->SetActive(false);
    return oCopy;
}

// The component of the copy that stands where oToClone stands on the template's object.
// Counted in place rather than through component lists: every pool element is made this way.
template <class T>
T* CorrespondingComponent(const T& oToClone, const engine::GameObject& oCopy) {
    const engine::GameObject& oOriginal = *oToClone.GetGameObject();
    std::size_t i = 0;  // how many components of type T come before it
    for (std::size_t c = 0; c < oOriginal.ComponentCount(); ++c) {
        const T* t = dynamic_cast<const T*>(oOriginal.GetComponentAt(c));
        if (!t) continue;
        if (t == &oToClone) break;
        ++i;
    }
    T* kFirst = nullptr;
    std::size_t n = 0;
    for (std::size_t c = 0; c < oCopy.ComponentCount(); ++c) {
        T* t = dynamic_cast<T*>(oCopy.GetComponentAt(c));
        if (!t) continue;
        if (n == i) return t;
        if (!kFirst) kFirst = t;
        ++n;
    }
    return kFirst;
}

template <class T>
T* CopyComponent(const T& oToClone, engine::Transform* tParent, bool bIgnorePosition) {
    engine::GameObject* oCopy = CopyObject(*oToClone.GetGameObject(), tParent, bIgnorePosition);
    return oCopy ? CorrespondingComponent(oToClone, *oCopy) : nullptr;
}

template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& rElement) {
    T* p = rElement.Get();
    return p ? p->GetGameObject() : nullptr;
}

}  // namespace calyx::pooling
