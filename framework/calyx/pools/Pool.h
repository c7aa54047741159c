#pragma once
// Fixed pool of copies of a template, made up front. An element is free while its object is
// inactive; handing one out does not activate it, and giving it back is deactivating it.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/pools/PoolCopy.h"

namespace calyx {

template <class T>
class Pool {
public:
    Pool() = default;
    // Copies go under the template's own parent.
    Pool(T* oToClone, int iSize)
        : Pool(oToClone, iSize, oToClone ? oToClone->GetGameObject()->GetTransform()->Parent() : nullptr) {}
    Pool(T* oToClone, int iSize, engine::Transform* tParent, bool bIgnorePosition = false) : m_iSize(iSize) {
        if (iSize <= 0) {
            engine::Log::Error("Pool - Init(). Trying to create a pool of 0 elems.");
            return;
        }
        m_aoPool.reserve(static_cast<std::size_t>(iSize));
        for (int i = 0; i < iSize; ++i) m_aoPool.emplace_back(MakeCopy(oToClone, tParent, bIgnorePosition));
    }

    // Records the template and builds nothing yet: the copies come one at a time through
    // BuildNext, the same copies in the same array order the constructor above makes at once.
    struct Deferred {};
    Pool(T* oToClone, int iSize, engine::Transform* tParent, bool bIgnorePosition, Deferred)
        : m_iSize(iSize), m_kMold(oToClone), m_tParent(tParent), m_bIgnorePosition(bIgnorePosition) {
        if (iSize <= 0) {
            engine::Log::Error("Pool - Init(). Trying to create a pool of 0 elems.");
            return;
        }
        m_aoPool.reserve(static_cast<std::size_t>(iSize));
        m_iPending = iSize;
    }
    // Copies still to be built (a deferred pool's).
    int Pending() const { return m_iPending; }
    // Builds the next pending copy; null when none is pending or the copy failed (its slot
    // then reads null, as in a pool built at once).
    T* BuildNext() {
        if (m_iPending <= 0) return nullptr;
        --m_iPending;
        T* p = MakeCopy(m_kMold.Get(), m_tParent.Get(), m_bIgnorePosition);
        m_aoPool.emplace_back(p);
        return p;
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Pool(Pool&&) noexcept = default;
    Pool& operator=(Pool&&) noexcept = default;

    // A pending copy counts as free: it is built free when asked for.
    bool HasFreeElement() const { return m_iPending > 0 || GetFreeElement() != nullptr; }

    // First element, in array order, not active in the hierarchy (a copy under an inactive
    // parent counts as free even with its own flag set).
    T* GetFreeElement() const {
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && !p->GetGameObject()->ActiveInHierarchy()) return p;
        return nullptr;
    }
    // Same, testing the element's own active flag.
    T* GetFreeElementActiveSelf() const {
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && !p->GetGameObject()->ActiveSelf()) return p;
        return nullptr;
    }

    std::vector<T*> GetUsedElements() const {
        std::vector<T*> aUsed;
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && p->GetGameObject()->ActiveInHierarchy()) aUsed.push_back(p);
        return aUsed;
    }
    std::vector<T*> GetUsedElementsActiveSelf() const {
        std::vector<T*> aUsed;
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && p->GetGameObject()->ActiveSelf()) aUsed.push_back(p);
        return aUsed;
    }

    void ResetPool() {
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && p->GetGameObject()->ActiveInHierarchy()) p->GetGameObject()->SetActive(false);
    }
    void ResetPoolActiveSelf() {
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && p->GetGameObject()->ActiveSelf()) p->GetGameObject()->SetActive(false);
    }

    // Carries over the first min(old, new) elements (deactivated), copies the rest when
    // growing and destroys the surplus at once when shrinking.
    void ExpensiveResize(T* oToClone, int iNewSize, engine::Transform* tParent, bool bIgnorePosition = false) {
        if (iNewSize == m_iSize) return;
        while (m_iPending > 0) BuildNext();
        const std::size_t uNew = static_cast<std::size_t>(std::max(iNewSize, 0));
        const std::size_t uKeep = std::min(uNew, m_aoPool.size());
        std::vector<engine::Ref<T>> aNew;
        aNew.reserve(uNew);
        for (std::size_t i = 0; i < uKeep; ++i) {
            if (engine::GameObject* o = pooling::ObjectOf(m_aoPool[i])) o->SetActive(false);
            aNew.push_back(m_aoPool[i]);
        }
        for (std::size_t i = uKeep; i < m_aoPool.size(); ++i)
            if (engine::GameObject* o = pooling::ObjectOf(m_aoPool[i])) o->GetEngine().DestroyImmediate(o);
        while (aNew.size() < uNew) aNew.emplace_back(MakeCopy(oToClone, tParent, bIgnorePosition));
        m_aoPool = std::move(aNew);
        m_iSize = iNewSize;
    }

    // Destroys every element at once.
    void Clear() {
        m_iPending = 0;
        for (const auto& r : m_aoPool)
            if (engine::GameObject* o = pooling::ObjectOf(r)) o->GetEngine().DestroyImmediate(o);
        m_aoPool.clear();
    }

    int Size() const { return m_iSize; }
    // Slots of destroyed elements read null.
    const std::vector<engine::Ref<T>>& Elements() const { return m_aoPool; }

private:
    static T* MakeCopy(T* oToClone, engine::Transform* tParent, bool bIgnorePosition) {
        T* p = oToClone ? pooling::CopyComponent(*oToClone, tParent, bIgnorePosition) : nullptr;
        if (!p) engine::Log::Error("Pool - Init(). Can't make a copy of the template.");
        return p;
    }

    std::vector<engine::Ref<T>> m_aoPool;
    int m_iSize = 0;
    // What a deferred pool builds its pending copies from.
    int m_iPending = 0;
    engine::Ref<T> m_kMold;
    engine::Ref<engine::Transform> m_tParent;
    bool m_bIgnorePosition = false;
};

}  // namespace calyx
