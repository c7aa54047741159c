#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnHit(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + " other:" + std::to_string(v)); }
};

}  // namespace

TEST(Events, ChangesDuringARaiseTakeEffectOnTheNextRaise) {
    Event<int> e;
    std::vector<std::string> log;
    Event<int>::Token second = 0;
    e.Subscribe([&](int v) {
        log.push_back("first:" + std::to_string(v));
        e.Unsubscribe(second);  // removed mid-raise: still called this time
        e.Subscribe([&](int w) { log.push_back("added:" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { log.push_back("second:" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "second:1"}));
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:2", "added:2"}));
}

TEST(Events, OwnerAndMemberFunctionRemoveExactlyThatSubscription) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnHit);
    e.Subscribe(&a, &Listener::OnOther);
    e.Subscribe(&b, &Listener::OnHit);
    e.Unsubscribe(&a, &Listener::OnHit);
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a other:3", "b:3"}));
    log.clear();
    e.UnsubscribeAll(&a);
    e.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"b:4"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, HandlerMayUnsubscribeItselfByOwnerDuringRaise) {
    Event<int> e;
    std::vector<std::string> log;
    struct Once {
        Event<int>* e;
        std::vector<std::string>* log;
        void Fire(int v) {
            log->push_back("once:" + std::to_string(v));
            e->Unsubscribe(this, &Once::Fire);
        }
    } once{&e, &log};
    e.Subscribe(&once, &Once::Fire);
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"once:1"}));
    EXPECT_FALSE(e.HasSubscribers());
}
