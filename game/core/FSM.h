#pragma once
// Named-state machine built in code: states and the transitions between them are
// registered by name with callbacks; a change of state is only allowed along a registered
// transition, and the current state's update callback runs every frame.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace duskmere {

class FSM_State;

class FSM_Transition {
public:
    explicit FSM_Transition(FSM_State* oNextState) : m_oNextState(oNextState) {}

    void ExecuteTransition() { OnTrasition.Raise(); }

    FSM_State* m_oNextState;
    engine::Event<> OnTrasition;
};

class FSM_State {
public:
    explicit FSM_State(std::string sStateName) : m_sStateName(std::move(sStateName)) {}

    void Enter() { OnStateEnter.Raise(); }
    void Update() { OnStateUpdate.Raise(); }
    void Exit() { OnStateExit.Raise(); }
    // Keeps an existing transition to the same name; the machine reports duplicates.
    void AddTransition(const std::string& sToName, FSM_State* oToState, std::function<void()> fnCallback);

    std::string m_sStateName;
    engine::Event<> OnStateEnter;
    engine::Event<> OnStateUpdate;
    engine::Event<> OnStateExit;
    std::map<std::string, std::unique_ptr<FSM_Transition>> m_aoTransition;
};

class FSM : public engine::Component {
public:
    using Callback = std::function<void()>;

protected:
    void OnFirstFrame() override {}
    // Runs the current state's update, if any.
    void OnFrame() override;

    void AddState(const std::string& sName, Callback fnOnEnter, Callback fnOnUpdate, Callback fnOnExit);
    void AddTransition(const std::string& sFrom, const std::string& sTo, Callback fnOnTransition);
    // Makes the state current and enters it without exiting any earlier state.
    void SetEntryState(const std::string& sName);
    void GoToState(const std::string& sName);
    bool IsTransitionPermitted(const std::string& sName) const;
    bool IsInState(const std::string& sName) const;

    FSM_State* FindState(const std::string& sName) const;

    std::map<std::string, std::unique_ptr<FSM_State>> m_oaFSMStates;
    FSM_State* m_oCurrentState = nullptr;
};

}  // namespace duskmere
