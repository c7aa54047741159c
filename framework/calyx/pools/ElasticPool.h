#pragma once
// Pool that grows by ResizeSize copies when it runs dry and hands elements out round robin.
// Free means the element's own active flag is off. Creation can be spread over frames.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/pools/PoolCopy.h"

namespace calyx {

template <class T>
class ElasticPool {
public:
    using Callback = std::function<void(T*)>;

    ElasticPool(T* oToClone, int iSize, std::uint32_t uResizeSize)
        : ElasticPool(oToClone, iSize, uResizeSize,
                      oToClone ? oToClone->GetGameObject()->GetTransform()->Parent() : nullptr) {}
    ElasticPool(T* oToClone, int iSize, std::uint32_t uResizeSize, engine::Transform* tParent,
                bool bIgnorePosition = false)
        : ElasticPool(oToClone, iSize, uResizeSize, tParent, bIgnorePosition, Callback{}) {}
    ElasticPool(T* oToClone, int iSize, std::uint32_t uResizeSize, engine::Transform* tParent, bool bIgnorePosition,
                Callback fnCreationCallback) {
        Record(oToClone, uResizeSize, tParent, bIgnorePosition, std::move(fnCreationCallback));
        AddElements(iSize);
        m_bIsInitialized = true;
    }
    // With bOverTime, one chunk of iChunkSize copies per frame on a routine of oHost, starting
    // in this frame; IsInitialized turns true in the frame after the last chunk.
    ElasticPool(T* oToClone, int iSize, std::uint32_t uResizeSize, bool bOverTime, int iChunkSize,
                engine::Component* oHost, engine::Transform* tParent, bool bIgnorePosition = false,
                Callback fnCreationCallback = {}) {
        Record(oToClone, uResizeSize, tParent, bIgnorePosition, std::move(fnCreationCallback));
        if (!bOverTime || iSize <= 0) {
            AddElements(iSize);
            m_bIsInitialized = true;
            return;
        }
        // A chunk of zero would never finish.
        if (iChunkSize <= 0) iChunkSize = iSize;
        m_kHost = oHost;
        if (oHost) m_hCreation = oHost->StartRoutine(CreateOverTime(iSize, iChunkSize));
        if (!m_hCreation && !m_bIsInitialized && m_aoPool.empty()) {
            engine::Log::Warning("ElasticPool - Init(). The host can't run routines; creating every element now.");
            AddElements(iSize);
            m_bIsInitialized = true;
        }
    }

    ~ElasticPool() {
        // The routine writes into this pool: it must not outlive it.
        if (engine::Component* oHost = m_kHost.Get(); oHost && m_hCreation.IsRunning()) oHost->StopRoutine(m_hCreation);
    }
    ElasticPool(const ElasticPool&) = delete;
    ElasticPool& operator=(const ElasticPool&) = delete;

    bool HasFreeElement() const {
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && !p->GetGameObject()->ActiveSelf()) return true;
        return false;
    }

    // Round robin from the element after LastID; the element at LastID itself is skipped, so
    // the one handed out last never comes back at once. Grows when nothing is free.
    T* GetFreeElement() {
        for (;;) {
            const int iCount = static_cast<int>(m_aoPool.size());
            for (int i = m_iLastID + 1; i < iCount; ++i)
                if (IsFree(i)) return Take(i);
            for (int i = 0; i < m_iLastID && i < iCount; ++i)
                if (IsFree(i)) return Take(i);
            if (m_uResizeSize == 0) return nullptr;
            const std::size_t uBefore = m_aoPool.size();
            AddElements(static_cast<int>(m_uResizeSize));
            if (m_aoPool.size() == uBefore) return nullptr;
        }
    }

    std::vector<T*> GetUsedElements() const {
        std::vector<T*> aUsed;
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && p->GetGameObject()->ActiveInHierarchy()) aUsed.push_back(p);
        return aUsed;
    }

    void ResetPool() {
        for (const auto& r : m_aoPool)
            if (T* p = r.Get(); p && p->GetGameObject()->ActiveSelf()) p->GetGameObject()->SetActive(false);
        m_iLastID = 0;
    }

    // Destroys every element at once, the dormant ones too.
    void Clear() {
        for (const auto& r : m_aoPool)
            if (engine::GameObject* o = pooling::ObjectOf(r)) o->GetEngine().DestroyImmediate(o);
        m_aoPool.clear();
        for (const auto& r : m_aoDormant)
            if (engine::GameObject* o = pooling::ObjectOf(r)) o->GetEngine().DestroyImmediate(o);
        m_aoDormant.clear();
        m_uNextDormant = 0;
    }

    // Builds iCount copies now, dormant under tHolder (inactive): the growths to come wake
    // them instead of building, at the same moments and in the same order, so their hooks
    // and random draws happen when they would have, while the memory is taken here.
    void ReserveDormant(int iCount, engine::Transform* tHolder) {
        T* oMold = m_kMold.Get();
        if (!oMold || !tHolder || iCount <= 0) return;
        engine::Engine& kEngine = oMold->GetGameObject()->GetEngine();
        m_aoDormant.reserve(m_aoDormant.size() + static_cast<std::size_t>(iCount));
        for (int i = 0; i < iCount; ++i) {
            engine::GameObject* oCopy = kEngine.InstantiateDormant(*oMold->GetGameObject(), tHolder);
            T* p = oCopy ? pooling::CorrespondingComponent(*oMold, *oCopy) : nullptr;
            if (!p) {
                engine::Log::Error("ElasticPool - ReserveDormant(). Can't make a dormant copy of the template.");
                if (oCopy) kEngine.DestroyImmediate(oCopy);
                return;
            }
            m_aoDormant.emplace_back(p);
        }
        m_aoPool.reserve(m_aoPool.size() + DormantCount());
    }
    std::size_t DormantCount() const { return m_aoDormant.size() - m_uNextDormant; }
    // Room for uCapacity elements, dormant ones included, so reserving copies a few at a time
    // and growing up to that size take no more memory.
    void ReserveRoom(std::size_t uCapacity) {
        m_aoPool.reserve(uCapacity);
        m_aoDormant.reserve(uCapacity);
    }

    const std::vector<engine::Ref<T>>& Pool() const { return m_aoPool; }
    T* Mold() const { return m_kMold.Get(); }
    engine::Transform* Parent() const { return m_tParent.Get(); }
    std::uint32_t ResizeSize() const { return m_uResizeSize; }
    void SetResizeSize(std::uint32_t uResizeSize) { m_uResizeSize = uResizeSize; }
    bool IgnorePosition() const { return m_bIgnorePosition; }
    const Callback& CreationCallback() const { return m_fnCreationCallback; }
    int LastID() const { return m_iLastID; }
    void SetLastID(int iLastID) { m_iLastID = iLastID; }
    bool IsInitialized() const { return m_bIsInitialized; }

private:
    void Record(T* oToClone, std::uint32_t uResizeSize, engine::Transform* tParent, bool bIgnorePosition,
                Callback fnCreationCallback) {
        m_kMold = oToClone;
        m_tParent = tParent;
        m_uResizeSize = uResizeSize;
        m_bIgnorePosition = bIgnorePosition;
        m_fnCreationCallback = std::move(fnCreationCallback);
        m_iLastID = 0;
        m_bIsInitialized = false;
    }

    bool IsFree(int i) const {
        T* p = m_aoPool[static_cast<std::size_t>(i)].Get();
        return p && !p->GetGameObject()->ActiveSelf();
    }

    T* Take(int i) {
        m_iLastID = i;
        return m_aoPool[static_cast<std::size_t>(i)].Get();
    }

    void AddElements(int iCount) {
        for (int i = 0; i < iCount; ++i) AddElement();
    }

    void AddElement() {
        T* oMold = m_kMold.Get();
        T* p = oMold ? WakeDormant(*oMold) : nullptr;
        if (oMold && !p) p = pooling::CopyComponent(*oMold, m_tParent.Get(), m_bIgnorePosition);
        if (!p) {
            engine::Log::Error("ElasticPool - AddElement(). Can't make a copy of the template.");
            return;
        }
        if (m_fnCreationCallback) m_fnCreationCallback(p);
        m_aoPool.emplace_back(p);
    }

    // The next dormant copy, made into what CopyComponent would have built now; null when
    // none is left.
    T* WakeDormant(T& oMold) {
        while (m_uNextDormant < m_aoDormant.size()) {
            const engine::Ref<T>& r = m_aoDormant[m_uNextDormant++];
            T* p = r.Get();
            engine::GameObject* oCopy = p ? p->GetGameObject() : nullptr;
            if (!oCopy) continue;
            engine::Engine& kEngine = oCopy->GetEngine();
            if (!kEngine.Awaken(*oCopy, *oMold.GetGameObject(), m_tParent.Get(), m_bIgnorePosition)) continue;
            oCopy->SetActive(false);
            // A hook may have destroyed it, as it may a fresh copy.
            if (r.Get()) return p;
        }
        return nullptr;
    }

    engine::Routine CreateOverTime(int iSize, int iChunkSize) {
        const int iChunks = static_cast<int>(std::ceil(static_cast<float>(iSize) / static_cast<float>(iChunkSize)));
        int iCreated = 0;
        for (int c = 0; c < iChunks; ++c) {
            const int iNow = std::min(iChunkSize, iSize - iCreated);
            AddElements(iNow);
            iCreated += iNow;
            co_await engine::NextFrame();
        }
        m_bIsInitialized = true;
    }

    std::vector<engine::Ref<T>> m_aoPool;
    std::vector<engine::Ref<T>> m_aoDormant;  // woken front to back from m_uNextDormant
    std::size_t m_uNextDormant = 0;
    engine::Ref<T> m_kMold;
    engine::Ref<engine::Transform> m_tParent;
    std::uint32_t m_uResizeSize = 0;
    bool m_bIgnorePosition = false;
    Callback m_fnCreationCallback;
    int m_iLastID = 0;
    bool m_bIsInitialized = false;
    engine::Ref<engine::Component> m_kHost;
    engine::RoutineHandle m_hCreation;
};

}  // namespace calyx
