#include <gtest/gtest.h>

#include <memory>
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

TEST(Events, RecycledEntriesKeepOrderAndReleaseWhatHandlersHeld) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    auto held = std::make_shared<int>(0);
    const Event<int>::Token lambda = e.Subscribe([held, &log](int v) { log.push_back("l:" + std::to_string(v)); });
    EXPECT_EQ(held.use_count(), 2);
    e.Reserve(4);
    for (int round = 0; round < 3; ++round) {
        // Entries freed by one round serve the next, in whatever order they come back.
        e.Subscribe(&a, &Listener::OnHit);
        e.Subscribe(&b, &Listener::OnHit);
        e.Subscribe(&c, &Listener::OnOther);
        e.Unsubscribe(&b, &Listener::OnHit);
        e.Subscribe(&b, &Listener::OnOther);
        e.Raise(round);
        const std::string r = std::to_string(round);
        EXPECT_EQ(log, (std::vector<std::string>{"l:" + r, "a:" + r, "c other:" + r, "b other:" + r}));
        log.clear();
        e.UnsubscribeAll(&a);
        e.UnsubscribeAll(&b);
        e.UnsubscribeAll(&c);
    }
    e.Unsubscribe(lambda);
    EXPECT_EQ(held.use_count(), 1) << "a removed handler's captures go when it is removed";
    EXPECT_FALSE(e.HasSubscribers());
}
