#pragma once
// States of the enumeration-indexed machine FSM<S>. FSMBaseState<> is the untyped base the
// machine talks to; FSMBaseState<T> knows its owner as a T and raises enter and exit events.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace calyx {

template <class T = void>
class FSMBaseState;

template <>
class FSMBaseState<void> : public engine::Component {
public:
    // Called by the owning machine when it is created; the owner may be of any class.
    virtual void Init(engine::Object* oOwner) = 0;
    virtual void Enter() {}
    virtual void Exit() {}

protected:
    virtual void EnterInternal() {}
    virtual void ExitInternal() {}
};

template <class T>
class FSMBaseState : public FSMBaseState<void> {
public:
    // Owner is none unless the given owner is a T.
    void Init(engine::Object* oOwner) override { m_kOwner = dynamic_cast<T*>(oOwner); }

    void Enter() final {
        m_bIsActiveState = true;
        EnterInternal();
        OnEnter.Raise();
    }
    void Exit() final {
        ExitInternal();
        OnExit.Raise();
        m_bIsActiveState = false;
    }

    bool IsActiveState() const { return m_bIsActiveState; }

    engine::Event<> OnEnter;
    engine::Event<> OnExit;

protected:
    T* Owner() const { return m_kOwner.Get(); }

private:
    engine::Ref<T> m_kOwner;
    bool m_bIsActiveState = false;
};

}  // namespace calyx
