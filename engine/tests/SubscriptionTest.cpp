/*
 * Checks how a Subscription ties a listener to a UiEvent: the listener is called as long as the
 * handle holds it, and ends when the handle is destroyed, reset or assigned over. ListenerCount
 * shows whether the event has really let go, apart from whether the listener was called. The later
 * tests cover the awkward orders, such as ending a subscription during Invoke or after the event
 * is gone.
 */
#include "engine/core/Subscription.h"
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Engine::Subscription;
using Engine::UiEvent;

TEST(Subscription, UnsubscribesWhenItGoes)
{
    UiEvent<int> event;
    std::vector<int> seen;
    {
        Subscription sub = event.Subscribe([&](int v) { seen.push_back(v); });
        EXPECT_TRUE(sub.Active());
        event.Invoke(1);
    }
    event.Invoke(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Subscription, ResetUnsubscribesAtOnceAndOnlyOnce)
{
    UiEvent<> event;
    int calls = 0;
    Subscription sub = event.Subscribe([&] { ++calls; });
    Subscription other = event.Subscribe([&] { calls += 10; });
    sub.Reset();
    EXPECT_FALSE(sub);
    // The second Reset finds an empty handle and must not take away the other listener, which is
    // why the count below is still 1.
    sub.Reset();
    event.Invoke();
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Subscription, MovingHandsTheListenerOnAndMovingOntoOneEndsWhatItHeld)
{
    UiEvent<> event;
    int first = 0;
    int second = 0;
    std::optional<Subscription> moved;
    {
        Subscription sub = event.Subscribe([&] { ++first; });
        // The listener now belongs to the handle in the outer scope, so the end of this block must
        // not unsubscribe it.
        moved.emplace(std::move(sub));
        EXPECT_FALSE(sub.Active()); // NOLINT(bugprone-use-after-move): a moved-from subscription is empty
    }
    event.Invoke();
    EXPECT_EQ(first, 1);

    *moved = event.Subscribe([&] { ++second; });
    // The assignment ended the first listener and took over the second, so first stays at 1 while
    // second rises.
    event.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    moved.reset();
    event.Invoke();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Subscription, AListenerCanEndItsOwnSubscriptionWhileItRuns)
{
    UiEvent<> event;
    std::vector<char> calls;
    Subscription self;
    // Assigned after its declaration because the lambda refers to self, which must exist before
    // the listener can name it.
    self = event.Subscribe([&] {
        calls.push_back('a');
        self.Reset();
        calls.push_back('A'); // the listener itself runs to its end
    });
    Subscription after = event.Subscribe([&] { calls.push_back('b'); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'A', 'b', 'b'}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Subscription, OneThatOutlivesItsEventDoesNothing)
{
    auto event = std::make_unique<UiEvent<>>();
    Subscription sub = event->Subscribe([] {});
    // The handle outlives the event here, so Reset must not reach into the destroyed object.
    event.reset();
    sub.Reset();
    EXPECT_FALSE(sub.Active());
}

TEST(Subscription, ACopiedEventKeepsNoneOfTheOriginalsSubscriptions)
{
    UiEvent<> original;
    int calls = 0;
    Subscription sub = original.Subscribe([&] { ++calls; });
    // The copy starts without listeners: sub stays tied to the original, and only own, worth 10,
    // is heard below.
    UiEvent<> copy(original);
    Subscription own = copy.Subscribe([&] { calls += 10; });
    sub.Reset();
    EXPECT_EQ(copy.ListenerCount(), 1u);
    copy.Invoke();
    EXPECT_EQ(calls, 10);
}

} // namespace
