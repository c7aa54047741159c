#pragma once
// Sending one UI event to an object: every enabled component of it that implements the
// handler interface is called, in component order. Handlers may destroy objects or
// components; the ones already gone are skipped.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(go, data, &IPointerClickHandler::OnPointerClick);

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class ExecuteEvents {
public:
    // True when at least one handler was called.
    template <class H, class D>
    static bool Execute(GameObject* target, D& data, void (H::*fn)(D&)) {
        if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return false;
        std::vector<Ref<Component>> handlers;
        for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
            Component* c = target->GetComponentAt(i);
            if (c && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) handlers.emplace_back(c);
        }
        bool any = false;
        for (const Ref<Component>& r : handlers) {
            Component* c = r.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            (dynamic_cast<H*>(c)->*fn)(data);
            any = true;
        }
        return any;
    }

    // The object has an enabled handler of H.
    template <class H>
    static bool CanHandle(const GameObject* target) {
        if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return false;
        for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
            Component* c = target->GetComponentAt(i);
            if (c && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
        }
        return false;
    }

    // The object itself or the nearest parent that handles H, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* from) {
        for (GameObject* go = from; go;) {
            if (CanHandle<H>(go)) return go;
            Transform* parent = go->GetTransform()->Parent();
            go = parent ? parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    // Sends to GetEventHandler<H>(root); returns the object that handled it, or null.
    template <class H, class D>
    static GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*fn)(D&)) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler && Execute<H>(handler, data, fn)) return handler;
        return nullptr;
    }
};

}  // namespace engine
