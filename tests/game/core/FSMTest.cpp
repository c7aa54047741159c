#include "game/core/FSM.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace duskmere {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Opens the protected registration API and records every callback by name.
class TestFSM : public FSM {
public:
    using FSM::AddState;
    using FSM::AddTransition;
    using FSM::GoToState;
    using FSM::IsInState;
    using FSM::IsTransitionPermitted;
    using FSM::SetEntryState;

    void Add(const std::string& s) {
        AddState(
            s, [this, s] { calls.push_back("enter " + s); }, [this, s] { calls.push_back("update " + s); },
            [this, s] { calls.push_back("exit " + s); });
    }
    void Link(const std::string& a, const std::string& b) {
        AddTransition(a, b, [this, a, b] { calls.push_back("transition " + a + ">" + b); });
    }

    std::vector<std::string> calls;
};

class NamedFSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        fsm.Add("A");
        fsm.Add("B");
        fsm.Link("A", "B");
    }
    LogCapture log;
    engine::Engine eng;
    TestFSM& fsm = *eng.CreateGameObject("Machine")->AddComponent<TestFSM>();
};

TEST_F(NamedFSMTest, EntryStateEntersWithoutExitAndUpdatesEachFrame) {
    eng.Step();
    EXPECT_TRUE(fsm.calls.empty());
    fsm.SetEntryState("A");
    eng.Step();
    eng.Step();
    EXPECT_EQ(fsm.calls, (std::vector<std::string>{"enter A", "update A", "update A"}));
    EXPECT_TRUE(fsm.IsInState("A"));
    EXPECT_FALSE(fsm.IsInState("B"));
    EXPECT_FALSE(fsm.IsInState("Nowhere"));
}

TEST_F(NamedFSMTest, GoToStateRunsExitTransitionEnterInOrder) {
    fsm.SetEntryState("A");
    fsm.calls.clear();
    EXPECT_TRUE(fsm.IsTransitionPermitted("B"));
    fsm.GoToState("B");
    EXPECT_EQ(fsm.calls, (std::vector<std::string>{"exit A", "transition A>B", "enter B"}));
    EXPECT_TRUE(fsm.IsInState("B"));
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(NamedFSMTest, MissingTransitionOrStateIsLoggedAndStateKept) {
    fsm.SetEntryState("A");
    fsm.GoToState("B");
    fsm.calls.clear();

    EXPECT_FALSE(fsm.IsTransitionPermitted("A"));
    fsm.GoToState("A");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM GoToState Error - Missing transition from state B to state A"));
    fsm.GoToState("C");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM GoToState Error - Missing state C"));
    EXPECT_FALSE(fsm.IsTransitionPermitted("C"));

    EXPECT_TRUE(fsm.calls.empty());
    EXPECT_TRUE(fsm.IsInState("B"));
}

TEST_F(NamedFSMTest, SelfTransitionRunsAllThreeSteps) {
    fsm.Link("B", "B");
    fsm.SetEntryState("B");
    fsm.calls.clear();
    fsm.GoToState("B");
    EXPECT_EQ(fsm.calls, (std::vector<std::string>{"exit B", "transition B>B", "enter B"}));
}

TEST_F(NamedFSMTest, RegistrationErrorsAreLoggedAndIgnored) {
    // Duplicate state: the first registration's callbacks stay.
    fsm.AddState(
        "A", [this] { fsm.calls.push_back("second enter A"); }, nullptr, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM AddState Error - Duplicated state A added to the same class"));

    fsm.Link("A", "Z");
    fsm.Link("Z", "A");
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM AddTransition Error - FromState or ToState doesn't exist"));

    // A duplicate transition keeps the first callback.
    fsm.AddTransition("A", "B", [this] { fsm.calls.push_back("second transition"); });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM AddTransition Error - Duplicated transition B"));

    fsm.SetEntryState("Z");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM SetEntryState Error - Missing state Z"));
    EXPECT_FALSE(fsm.IsInState("A"));

    fsm.SetEntryState("A");
    fsm.GoToState("B");
    EXPECT_EQ(fsm.calls, (std::vector<std::string>{"enter A", "exit A", "transition A>B", "enter B"}));
}

TEST_F(NamedFSMTest, NothingHappensBeforeAnEntryState) {
    EXPECT_FALSE(fsm.IsTransitionPermitted("B"));
    fsm.GoToState("B");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FSM GoToState Error - No current state"));
    EXPECT_TRUE(fsm.calls.empty());
    EXPECT_FALSE(fsm.IsInState("A"));
    EXPECT_FALSE(fsm.IsInState("B"));
}

}  // namespace
}  // namespace duskmere
