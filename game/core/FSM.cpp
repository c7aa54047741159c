#include "game/core/FSM.h"

#include "engine/core/Log.h"

namespace duskmere {

namespace {

void SubscribeIfSet(engine::Event<>& oEvent, std::function<void()> fn) {
    if (fn) oEvent.Subscribe(std::move(fn));
}

}  // namespace

void FSM_State::AddTransition(const std::string& sToName, FSM_State* oToState, std::function<void()> fnCallback) {
    auto [it, bInserted] = m_aoTransition.try_emplace(sToName, nullptr);
    if (!bInserted) return;
    it->second = std::make_unique<FSM_Transition>(oToState);
    SubscribeIfSet(it->second->OnTrasition, std::move(fnCallback));
}

void FSM::OnFrame() {
    if (m_oCurrentState) m_oCurrentState->Update();
}

FSM_State* FSM::FindState(const std::string& sName) const {
    auto it = m_oaFSMStates.find(sName);
    return it == m_oaFSMStates.end() ? nullptr : it->second.get();
}

void FSM::AddState(const std::string& sName, Callback fnOnEnter, Callback fnOnUpdate, Callback fnOnExit) {
    if (FindState(sName)) {
        engine::Log::Error("FSM AddState Error - Duplicated state " + sName + " added to the same class");
        return;
    }
    auto oState = std::make_unique<FSM_State>(sName);
    SubscribeIfSet(oState->OnStateEnter, std::move(fnOnEnter));
    SubscribeIfSet(oState->OnStateUpdate, std::move(fnOnUpdate));
    SubscribeIfSet(oState->OnStateExit, std::move(fnOnExit));
    m_oaFSMStates.emplace(sName, std::move(oState));
}

void FSM::AddTransition(const std::string& sFrom, const std::string& sTo, Callback fnOnTransition) {
    FSM_State* oFrom = FindState(sFrom);
    FSM_State* oTo = FindState(sTo);
    if (!oFrom || !oTo) {
        engine::Log::Error("FSM AddTransition Error - FromState or ToState doesn't exist");
        return;
    }
    if (oFrom->m_aoTransition.contains(sTo)) {
        engine::Log::Error("FSM AddTransition Error - Duplicated transition " + sTo);
        return;
    }
    oFrom->AddTransition(sTo, oTo, std::move(fnOnTransition));
}

void FSM::SetEntryState(const std::string& sName) {
    FSM_State* oState = FindState(sName);
    if (!oState) {
        engine::Log::Error("FSM SetEntryState Error - Missing state " + sName);
        return;
    }
    m_oCurrentState = oState;
    m_oCurrentState->Enter();
}

void FSM::GoToState(const std::string& sName) {
    if (!FindState(sName)) {
        engine::Log::Error("FSM GoToState Error - Missing state " + sName);
        return;
    }
    // Before any entry state there is nothing to leave and no transition to follow.
    if (!m_oCurrentState) {
        engine::Log::Error("FSM GoToState Error - No current state to go to state " + sName);
        return;
    }
    auto it = m_oCurrentState->m_aoTransition.find(sName);
    if (it == m_oCurrentState->m_aoTransition.end()) {
        engine::Log::Error("FSM GoToState Error - Missing transition from state " + m_oCurrentState->m_sStateName +
                           " to state " + sName);
        return;
    }
    FSM_Transition& oTransition = *it->second;
    m_oCurrentState->Exit();
    oTransition.ExecuteTransition();
    m_oCurrentState = oTransition.m_oNextState;
    m_oCurrentState->Enter();
}

bool FSM::IsTransitionPermitted(const std::string& sName) const {
    return FindState(sName) && m_oCurrentState && m_oCurrentState->m_aoTransition.contains(sName);
}

bool FSM::IsInState(const std::string& sName) const {
    FSM_State* oState = FindState(sName);
    return oState && oState == m_oCurrentState;
}

}  // namespace duskmere
