#pragma once

#include <functional>
#include <vector>

namespace Corvale::Framework::Runtime {

// A multicast callback without arguments (the framework's frame and teardown events). Subscribers run
// in subscription order; a raise walks the subscribers present when it began, skipping those that
// unsubscribed meanwhile, so subscribing or unsubscribing from inside a subscriber is safe.
class FrameEvent {
public:
    using Callback = std::function<void()>;

    int Subscribe(Callback callback);
    void Unsubscribe(int id);
    bool HasSubscribers() const;
    std::size_t Count() const;
    void Raise();
    void Clear();

private:
    struct Entry {
        int id;
        Callback callback;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int raising_ = 0;
};

} // namespace Corvale::Framework::Runtime
