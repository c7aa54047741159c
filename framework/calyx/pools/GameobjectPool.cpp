#include "framework/calyx/pools/GameobjectPool.h"

#include "engine/core/Log.h"
#include "framework/calyx/pools/PoolCopy.h"

namespace calyx {

GameobjectPool::GameobjectPool(engine::GameObject* oToClone, int iSize)
    : GameobjectPool(oToClone, iSize, oToClone ? oToClone->GetTransform()->Parent() : nullptr) {}

GameobjectPool::GameobjectPool(engine::GameObject* oToClone, int iSize, engine::Transform* tParent) : m_iSize(iSize) {
    if (iSize <= 0) {
        engine::Log::Error("Pool - Init(). Trying to create a pool of 0 elems.");
        return;
    }
    m_aoPool.reserve(static_cast<std::size_t>(iSize));
    for (int i = 0; i < iSize; ++i) {
        // Built at the template's world placement without a parent, then hung under the
        // parent with those values as local ones.
        engine::GameObject* oCopy = oToClone ? pooling::CopyObject(*oToClone, nullptr, true) : nullptr;
        if (!oCopy) {
            engine::Log::Error("Pool - Init(). Can't make a copy of the template.");
            m_aoPool.emplace_back();
            continue;
        }
        oCopy->GetTransform()->SetParent(tParent, false);
        m_aoPool.emplace_back(oCopy);
    }
}

engine::GameObject* GameobjectPool::GetFreeElement() const {
    for (const auto& r : m_aoPool)
        if (engine::GameObject* o = r.Get(); o && !o->ActiveInHierarchy()) return o;
    return nullptr;
}

std::vector<engine::GameObject*> GameobjectPool::GetUsedElements() const {
    std::vector<engine::GameObject*> aUsed;
    for (const auto& r : m_aoPool)
        if (engine::GameObject* o = r.Get(); o && o->ActiveInHierarchy()) aUsed.push_back(o);
    return aUsed;
}

}  // namespace calyx
