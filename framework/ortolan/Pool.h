#pragma once
// Round-robin pool of the studio utilities: element 0 is the template itself, the rest are
// copies; GetNextElement cycles through them whether or not they are in use.

#include <vector>

#include "engine/core/Engine.h"

namespace ortolan {

class Pool {
public:
    // Without a parent the template's own parent is used; set-active defaults to true.
    Pool(engine::GameObject* oToClone, int iSize, bool bIsUI);
    Pool(engine::GameObject* oToClone, int iSize, engine::Transform* tParent, bool bIsUI);
    Pool(engine::GameObject* oToClone, int iSize, bool bSetActive, bool bIsUI);
    Pool(engine::GameObject* oToClone, int iSize, engine::Transform* tParent, bool bSetActive, bool bIsUI);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    engine::GameObject* GetNextElement();
    int NextElementID() const { return m_iNextElement; }
    void SetNextElementID(int iNext) { m_iNextElement = iNext; }
    // Objects go before (bAtBeginning) or after the current elements; the round robin covers them.
    void AddToPool(const std::vector<engine::GameObject*>& aoObjects, bool bAtBeginning);
    int Size() const { return m_iSize; }

protected:
    virtual void ComputeNextElement();
    const std::vector<engine::Ref<engine::GameObject>>& Elements() const { return m_aoPool; }

    std::vector<engine::Ref<engine::GameObject>> m_aoPool;
    int m_iSize = 0;
    int m_iNextElement = 0;

private:
    void Init(engine::GameObject* oToClone, int iSize, engine::Transform* tParent, bool bSetActive, bool bIsUI);
};

}  // namespace ortolan
