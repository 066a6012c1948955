// Static events: raising with no listener, removal and addition during a raise, removal by owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

namespace {

TEST(Events, RaiseWithNoListenerDoesNothingAndRemovingTwiceIsHarmless) {
    engine::Event<int> event("OnTest");
    event.Raise(1);
    const engine::EventToken token = event.Add([](int) {});
    EXPECT_TRUE(event.Remove(token));
    EXPECT_FALSE(event.Remove(token));
    EXPECT_FALSE(event.Remove(engine::EventToken()));
    EXPECT_FALSE(event.Add(nullptr).IsValid());
    EXPECT_FALSE(event.HasListeners());
}

TEST(Events, ListenerRemovedDuringARaiseIsNotCalledAndOneAddedIsCalledFromTheNextRaise) {
    engine::Event<const std::string&> event("OnTest");
    std::vector<std::string> calls;
    engine::EventToken second;
    engine::EventToken self;
    event.Add([&](const std::string& s) {
        calls.push_back("first " + s);
        event.Remove(second);
        event.Add([&](const std::string& t) { calls.push_back("added " + t); });
    });
    second = event.Add([&](const std::string& s) { calls.push_back("second " + s); });
    self = event.Add([&](const std::string& s) {
        calls.push_back("self " + s);
        event.Remove(self);  // Removing itself while running is safe.
        calls.push_back("self still running");
    });

    event.Raise("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "self a", "self still running"}));
    calls.clear();
    event.Raise("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"first b", "added b"}));
}

TEST(Events, RemoveOwnerDropsAllOfItsListeners) {
    engine::Event<> event("OnTest");
    int owned = 0;
    int other = 0;
    const int ownerA = 0;
    event.Add([&] { ++owned; }, &ownerA);
    event.Add([&] { ++owned; }, &ownerA);
    event.Add([&] { ++other; });
    EXPECT_EQ(event.RemoveOwner(&ownerA), 2u);
    event.Raise();
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// A fresh launch in one process: every live event, static or not, forgets the listeners of the run before.
TEST(Events, AFreshLaunchDropsTheListenersOfEveryLiveEvent) {
    static engine::Event<int> shared("OnShared");
    engine::Event<> local("OnLocal");
    int calls = 0;
    shared.Add([&](int) { ++calls; });
    local.Add([&] { ++calls; });
    engine::ClearEveryEventForTest();
    shared.Raise(1);
    local.Raise();
    EXPECT_EQ(calls, 0);
    shared.Add([&](int) { ++calls; });  // Listeners of the new run are heard again.
    shared.Raise(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
