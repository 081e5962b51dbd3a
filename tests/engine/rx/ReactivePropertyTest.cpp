/*
 * Pins down how reactive properties and subjects deliver values: who is told, in what order, and
 * what happens when a subscriber assigns, subscribes or unsubscribes in the middle of a delivery.
 * The central rule is that a value sent during a delivery waits until the current one has reached
 * its subscribers. Later tests tie a subscription to a component's life and follow named
 * properties into the runtime's trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/rx/ReactiveProperty.hpp"

using namespace engine;

namespace {

TEST(ReactiveProperty, NotifiesOnlyOnChangeWithOrWithoutTheCurrentValue) {
    LongReactiveProperty p(5);
    std::vector<long long> withCurrent, changesOnly;
    // Subscribe delivers the current 5 at once, while SubscribeChanges waits for the first real
    // change. Assigning an equal value reaches neither.
    auto a = p.Subscribe([&](const long long& v) { withCurrent.push_back(v); });
    auto b = p.SubscribeChanges([&](const long long& v) { changesOnly.push_back(v); });
    p = 5;
    p = 6;
    p = 6;
    p = 7;
    EXPECT_EQ(withCurrent, (std::vector<long long>{5, 6, 7}));
    EXPECT_EQ(changesOnly, (std::vector<long long>{6, 7}));
    a.Dispose();
    p = 8;
    EXPECT_EQ(withCurrent.back(), 7);
    EXPECT_EQ(changesOnly.back(), 8);
}

// The game-over handler sets the flag back to false inside its own notification.
TEST(ReactiveProperty, AssigningDuringNotificationDeliversInOrderToEveryone) {
    BoolReactiveProperty flag(false);
    std::vector<std::string> log;
    auto first = flag.SubscribeChanges([&](const bool& v) {
        log.push_back(std::string("first:") + (v ? "T" : "F"));
        // This assignment runs while true is still being delivered, so false has to wait;
        // otherwise the second subscriber would hear false before true.
        if (v) flag = false;
    });
    auto second = flag.SubscribeChanges(
        [&](const bool& v) { log.push_back(std::string("second:") + (v ? "T" : "F")); });
    flag = true;
    EXPECT_EQ(log, (std::vector<std::string>{"first:T", "second:T", "first:F", "second:F"}));
    EXPECT_FALSE(flag.Value());
}

TEST(ReactiveProperty, NestedChainEndsOnTheFinalValueForEverySubscriber) {
    LongReactiveProperty p(0);
    std::vector<long long> a, b;
    auto s1 = p.SubscribeChanges([&](const long long& v) {
        a.push_back(v);
        // Each value up to 2 triggers the next from inside its own delivery, so a single
        // assignment of 1 must give both subscribers 1, 2, 3 in order.
        if (v < 3) p = v + 1;
    });
    auto s2 = p.SubscribeChanges([&](const long long& v) { b.push_back(v); });
    p = 1;
    EXPECT_EQ(a, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(p.Value(), 3);
}

TEST(ReactiveProperty, SubscribersMayUnsubscribeOrSubscribeDuringNotification) {
    LongReactiveProperty p(0);
    std::vector<std::string> log;
    // Declared ahead of the subscriptions because the first handler captures them by reference and
    // disposes or fills them while it runs.
    Disposable second, late;
    Disposable first = p.SubscribeChanges([&](const long long& v) {
        log.push_back("first " + std::to_string(v));
        first.Dispose();   // itself
        second.Dispose();  // another, not yet called this round
        // Subscribe hands over the current value, so "late 1" is logged during this round, and the
        // new subscriber must not get 1 a second time from the round itself.
        late = p.Subscribe([&](const long long& x) { log.push_back("late " + std::to_string(x)); });
    });
    second = p.SubscribeChanges([&](const long long& v) { log.push_back("second " + std::to_string(v)); });
    p = 1;
    p = 2;
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "late 1", "late 2"}));
    EXPECT_EQ(p.ObserverCount(), 1);
}

TEST(ReactiveProperty, SubscriptionEndsWithTheComponentItIsTiedTo) {
    Runtime rt;
    rt.Scenes().Register("S", [](Scene&) {});
    rt.Scenes().LoadScene("S");
    BoolReactiveProperty p(false);
    int calls = 0;
    SceneObject* o = rt.CreateObject("O");
    Component* c = o->AddComponent<Component>();
    p.SubscribeChanges([&](const bool&) { ++calls; }).AddTo(c);
    p = true;
    rt.Destroy(o);
    // The subscription is checked only after a frame has run past the Destroy; the one call
    // counted is the change made before it.
    rt.RunFrame(Runtime::kFixedDelta);
    p = false;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.ObserverCount(), 0);
}

TEST(ReactiveProperty, NamedValuesTraceEveryChange) {
    engine::Runtime rt;  // the trace is the runtime's
    TraceRecorder trace;
    LongReactiveProperty p(0);
    p.SetTraceName("StageCount");
    // Equal to the current value, so it leaves no event; only the 4 is traced.
    p = 0;
    p = 4;
    auto lines = trace.Events("value");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "StageCount");
    EXPECT_EQ(lines[0]["value"], 4);

    StringReactiveProperty s;
    s.SetTraceName("token");
    EXPECT_FALSE(s.Value().has_value());
    s = std::string("abc");
    // Clearing an optional string is a change as well and is traced as null. The recorder keeps
    // earlier events, hence three: 4, "abc" and null.
    s = std::nullopt;
    lines = trace.Events("value");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2]["value"].is_null());
}

TEST(Subject, QueuedValuesArriveInOrder) {
    Subject<int> subject;
    std::vector<int> got;
    auto d = subject.Subscribe([&](const int& v) {
        got.push_back(v);
        if (v == 1) {
            // Both sends happen inside the delivery of 1, so they queue behind it and come out in
            // the order sent.
            subject.OnNext(2);
            subject.OnNext(3);
        }
    });
    subject.OnNext(1);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

}  // namespace
