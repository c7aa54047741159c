#include "framework/calyx/fsm/FSM.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace calyx {
namespace {

enum class eDoor { Closed, Open, Locked };

class DoorMachine;

class DoorState : public FSMBaseState<DoorMachine> {
public:
    void Setup(std::string name, std::vector<std::string>* log) {
        m_name = std::move(name);
        m_log = log;
    }
    DoorMachine* GetOwner() const { return Owner(); }

protected:
    void EnterInternal() override { m_log->push_back("enter " + m_name + (IsActiveState() ? "" : " (inactive!)")); }
    void ExitInternal() override { m_log->push_back("exit " + m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

class DoorMachine : public FSM<DoorState> {};

// Something that is not a DoorMachine, to hand to Init.
class Stranger : public engine::Component {};

class StateMachineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Built inactive, so the states are wired before the machine is created.
        GameObject* root = eng.CreateGameObject("Door");
        root->SetActive(false);
        closed = root->AddComponent<DoorState>();
        open = root->AddComponent<DoorState>();
        closed->Setup("Closed", &calls);
        open->Setup("Open", &calls);
        machine = root->AddComponent<DoorMachine>();
        machine->SetStates({closed, open, nullptr});
        root->SetActive(true);
    }

    using GameObject = engine::GameObject;
    engine::LogCapture log;
    engine::Engine eng;
    std::vector<std::string> calls;
    DoorState* closed = nullptr;
    DoorState* open = nullptr;
    DoorMachine* machine = nullptr;
};

TEST_F(StateMachineFixture, CreationInitialisesStatesWithTheirOwner) {
    EXPECT_EQ(closed->GetOwner(), machine);
    EXPECT_EQ(open->GetOwner(), machine);
    EXPECT_EQ(machine->CurrentState(), nullptr);

    Stranger* s = machine->GetGameObject()->AddComponent<Stranger>();
    open->Init(s);
    EXPECT_EQ(open->GetOwner(), nullptr);
}

TEST_F(StateMachineFixture, ChangeExitsThenEntersAndRaisesEvents) {
    std::vector<std::string> events;
    closed->OnEnter.Subscribe([&] { events.push_back("Closed.OnEnter"); });
    closed->OnExit.Subscribe([&] { events.push_back("Closed.OnExit"); });
    open->OnEnter.Subscribe([&] { events.push_back("Open.OnEnter"); });

    machine->ChangeState(eDoor::Closed);
    EXPECT_TRUE(closed->IsActiveState());
    machine->ChangeState(eDoor::Open);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Closed", "exit Closed", "enter Open"}));
    EXPECT_EQ(events, (std::vector<std::string>{"Closed.OnEnter", "Closed.OnExit", "Open.OnEnter"}));
    EXPECT_FALSE(closed->IsActiveState());
    EXPECT_TRUE(open->IsActiveState());
    EXPECT_TRUE(machine->IsInState(eDoor::Open));
    EXPECT_FALSE(machine->IsInState(eDoor::Closed));
    EXPECT_EQ(machine->PreviousState(), closed);
}

TEST_F(StateMachineFixture, ChangeToTheCurrentStateRaisesNothing) {
    machine->ChangeState(eDoor::Open);
    calls.clear();
    int raised = 0;
    open->OnEnter.Subscribe([&] { ++raised; });
    open->OnExit.Subscribe([&] { ++raised; });
    machine->ChangeState(eDoor::Open);
    machine->ChangeState(open);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(machine->PreviousState(), nullptr);
}

TEST_F(StateMachineFixture, RestorePreviousAfterABAReturnsToB) {
    machine->ChangeState(eDoor::Closed);
    machine->ChangeState(eDoor::Open);
    machine->ChangeState(eDoor::Closed);
    machine->RestorePreviousState();
    EXPECT_EQ(machine->CurrentState(), open);
    EXPECT_EQ(machine->PreviousState(), closed);
}

TEST_F(StateMachineFixture, ChangingToNoneLeavesNoCurrentState) {
    machine->ChangeState(eDoor::Closed);
    // The third slot is authored empty.
    machine->ChangeState(eDoor::Locked);
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_EQ(machine->PreviousState(), closed);
    EXPECT_FALSE(closed->IsActiveState());
    EXPECT_TRUE(machine->IsInState(eDoor::Locked));
    machine->RestorePreviousState();
    EXPECT_EQ(machine->CurrentState(), closed);
}

TEST_F(StateMachineFixture, IndexOutsideTheStatesIsLoggedAndChangesNothing) {
    machine->ChangeState(eDoor::Open);
    machine->ChangeState(static_cast<eDoor>(7));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FSM - ChangeState(). No state at index 7"));
    EXPECT_EQ(machine->CurrentState(), open);
    EXPECT_EQ(machine->GetState(-1), nullptr);
    EXPECT_FALSE(machine->IsInState(static_cast<eDoor>(7)));
}

}  // namespace
}  // namespace calyx
