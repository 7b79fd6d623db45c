#pragma once

#include "engine/core/Subscription.h"

#include <functional>
#include <vector>

namespace Corvale::Framework::Runtime {

// A multicast callback without arguments (the framework's frame and teardown events). Subscribers run
// in subscription order; a raise walks the subscribers present when it began, skipping those that
// unsubscribed meanwhile, so subscribing or unsubscribing from inside a subscriber is safe.
class FrameEvent {
public:
    using Callback = std::function<void()>;

    // The callback stays subscribed while the returned subscription does.
    Engine::Subscription Subscribe(Callback callback);
    bool HasSubscribers() const;
    std::size_t Count() const;
    void Raise();
    void Clear();

private:
    void Unsubscribe(int id);

    struct Entry {
        int id;
        Callback callback;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int raising_ = 0;
    // The events are static: a subscription may outlive its event at exit.
    Engine::SubscriptionAnchor anchor_;
};

} // namespace Corvale::Framework::Runtime
