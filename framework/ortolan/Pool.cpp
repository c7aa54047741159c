#include "framework/ortolan/Pool.h"

#include "engine/core/Log.h"

namespace ortolan {

namespace {

engine::Transform* ParentOf(engine::GameObject* o) { return o ? o->GetTransform()->Parent() : nullptr; }

}  // namespace

Pool::Pool(engine::GameObject* oToClone, int iSize, bool bIsUI) {
    Init(oToClone, iSize, ParentOf(oToClone), true, bIsUI);
}

Pool::Pool(engine::GameObject* oToClone, int iSize, engine::Transform* tParent, bool bIsUI) {
    Init(oToClone, iSize, tParent, true, bIsUI);
}

Pool::Pool(engine::GameObject* oToClone, int iSize, bool bSetActive, bool bIsUI) {
    Init(oToClone, iSize, ParentOf(oToClone), bSetActive, bIsUI);
}

Pool::Pool(engine::GameObject* oToClone, int iSize, engine::Transform* tParent, bool bSetActive, bool bIsUI) {
    Init(oToClone, iSize, tParent, bSetActive, bIsUI);
}

void Pool::Init(engine::GameObject* oToClone, int iSize, engine::Transform* tParent, bool bSetActive, bool) {
    m_iSize = iSize;
    if (iSize <= 0) {
        engine::Log::Error("Pool - Init(). Trying to create a pool of 0 elems.");
        return;
    }
    if (!oToClone) {
        engine::Log::Error("Pool - Init(). No template to copy.");
        m_iSize = 0;
        return;
    }
    m_aoPool.reserve(static_cast<std::size_t>(iSize));
    m_aoPool.emplace_back(oToClone);
    for (int i = 1; i < iSize; ++i) {
        engine::GameObject* oCopy = oToClone->GetEngine().Instantiate(*oToClone, nullptr, true);
        if (!oCopy) engine::Log::Error("Pool - Init(). Can't make a copy of the template.");
        m_aoPool.emplace_back(oCopy);
    }
    // UI and world elements alike keep their world placement when hung under the parent.
    for (const auto& r : m_aoPool) {
        if (engine::GameObject* o = r.Get()) {
            o->SetActive(bSetActive);
            o->GetTransform()->SetParent(tParent, true);
        }
    }
    m_iNextElement = 0;
}

engine::GameObject* Pool::GetNextElement() {
    if (m_aoPool.empty()) return nullptr;
    if (m_iNextElement < 0 || m_iNextElement >= static_cast<int>(m_aoPool.size())) m_iNextElement = 0;
    engine::GameObject* o = m_aoPool[static_cast<std::size_t>(m_iNextElement)].Get();
    ComputeNextElement();
    return o;
}

void Pool::ComputeNextElement() {
    ++m_iNextElement;
    if (m_iNextElement >= m_iSize) m_iNextElement = 0;
}

void Pool::AddToPool(const std::vector<engine::GameObject*>& aoObjects, bool bAtBeginning) {
    if (m_aoPool.empty()) return;
    std::vector<engine::Ref<engine::GameObject>> aAdded(aoObjects.begin(), aoObjects.end());
    if (bAtBeginning)
        m_aoPool.insert(m_aoPool.begin(), aAdded.begin(), aAdded.end());
    else
        m_aoPool.insert(m_aoPool.end(), aAdded.begin(), aAdded.end());
    m_iSize += static_cast<int>(aoObjects.size());
}

}  // namespace ortolan
