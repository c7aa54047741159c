#pragma once
// Older fixed pool over plain objects, kept for code that predates Pool<T>. Copies take the
// template's world placement as their local placement under the parent.

#include <vector>

#include "engine/core/Engine.h"

namespace calyx {

class GameobjectPool {
public:
    GameobjectPool(engine::GameObject* oToClone, int iSize);
    GameobjectPool(engine::GameObject* oToClone, int iSize, engine::Transform* tParent);

    // First element not active in the hierarchy, or null.
    engine::GameObject* GetFreeElement() const;
    std::vector<engine::GameObject*> GetUsedElements() const;
    int Size() const { return m_iSize; }

private:
    std::vector<engine::Ref<engine::GameObject>> m_aoPool;
    int m_iSize = 0;
};

}  // namespace calyx
