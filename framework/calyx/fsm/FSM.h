#pragma once
// Machine over an array of state components indexed by an enumeration, with one current and
// one previous state. S is the state class (derived from FSMBaseState<>).

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/calyx/fsm/FSMBaseState.h"

namespace calyx {

template <class S>
class FSM : public engine::Component {
    static_assert(std::is_base_of_v<FSMBaseState<>, S>, "FSM states derive from FSMBaseState");

public:
    // The state of enumeration value v sits at index int(v). States set after creation are
    // initialised at once.
    void SetStates(std::vector<S*> akStates) {
        m_akStates.assign(akStates.begin(), akStates.end());
        if (m_bCreated) InitStates();
    }
    const std::vector<engine::Ref<S>>& States() const { return m_akStates; }

    S* CurrentState() const { return m_kCurrentState.Get(); }
    S* PreviousState() const { return m_kPreviousState.Get(); }

    template <class E>
        requires std::is_enum_v<E>
    void ChangeState(E eState) {
        if (!IsValidIndex(static_cast<int>(eState))) {
            LogBadIndex("ChangeState", static_cast<int>(eState));
            return;
        }
        ChangeStateInternal(GetState(eState));
    }
    void ChangeState(S* oState) { ChangeStateInternal(oState); }
    void RestorePreviousState() { ChangeState(PreviousState()); }

    template <class E>
        requires std::is_enum_v<E>
    bool IsInState(E eState) const {
        return IsValidIndex(static_cast<int>(eState)) && GetState(eState) == CurrentState();
    }

    template <class E>
        requires std::is_enum_v<E>
    S* GetState(E eState) const {
        return GetState(static_cast<int>(eState));
    }
    // Out of range is a caller error: logged, none.
    virtual S* GetState(int iIndex) const {
        if (!IsValidIndex(iIndex)) {
            LogBadIndex("GetState", iIndex);
            return nullptr;
        }
        return m_akStates[static_cast<std::size_t>(iIndex)].Get();
    }

protected:
    void OnCreate() override {
        m_bCreated = true;
        InitStates();
    }

    virtual void ChangeStateInternal(S* oState) {
        S* oCurrent = CurrentState();
        if (oState == oCurrent) return;
        if (oCurrent) oCurrent->Exit();
        SetPreviousState(oCurrent);
        SetCurrentState(oState);
        if (oState) oState->Enter();
    }

    void SetCurrentState(S* oState) { m_kCurrentState = oState; }
    void SetPreviousState(S* oState) { m_kPreviousState = oState; }

    std::vector<engine::Ref<S>> m_akStates;

private:
    bool IsValidIndex(int iIndex) const {
        return iIndex >= 0 && static_cast<std::size_t>(iIndex) < m_akStates.size();
    }
    static void LogBadIndex(const char* sOperation, int iIndex) {
        engine::Log::Error("FSM - {}(). No state at index {}", sOperation, iIndex);
    }
    void InitStates() {
        for (const auto& r : m_akStates)
            if (S* s = r.Get()) s->Init(this);
    }

    engine::Ref<S> m_kCurrentState;
    engine::Ref<S> m_kPreviousState;
    bool m_bCreated = false;
};

}  // namespace calyx
