/*
 * Checks the tie between a FrameEvent and the Engine::Subscription that Subscribe returns: the
 * subscriber is called while the subscription lives, may end it during Raise, and may hold it past
 * the event's end.
 */
#include "framework/core/FrameEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Corvale::Framework::Runtime::FrameEvent;

TEST(FrameEvent, ASubscriberStaysWhileItsSubscriptionDoes)
{
    FrameEvent event;
    int calls = 0;
    {
        Engine::Subscription sub = event.Subscribe([&] { ++calls; });
        event.Raise();
        EXPECT_EQ(event.Count(), 1u);
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(FrameEvent, ASubscriberCanEndItsOwnSubscriptionWhileTheEventRaises)
{
    FrameEvent event;
    std::vector<char> calls;
    // Declared before Subscribe is called, because the callback captures it by reference to reset
    // it.
    Engine::Subscription self;
    self = event.Subscribe([&] {
        calls.push_back('a');
        self.Reset();
    });
    Engine::Subscription after = event.Subscribe([&] { calls.push_back('b'); });
    event.Raise();
    event.Raise();
    // The first Raise runs both, and b is not skipped when a leaves; the second runs b alone.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b'}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(FrameEvent, ASubscriptionThatOutlivesTheEventDoesNothing)
{
    auto event = std::make_unique<FrameEvent>();
    Engine::Subscription sub = event->Subscribe([] {});
    event.reset();
    sub.Reset();
    EXPECT_FALSE(sub.Active());
}

} // namespace
