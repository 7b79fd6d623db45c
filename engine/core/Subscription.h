#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Engine {

// An owned subscription to an event: it unsubscribes when it goes, when it is reset, or when another
// subscription is moved into it. Move-only, so exactly one owner ends it. Each event hands out its own
// (`UiEvent::Subscribe`, the framework's frame events, the dialogue signals); an event that has gone
// first leaves the subscription with nothing to do.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    // `cancel` removes the listener; it runs at most once.
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now; safe from inside the listener itself.
    void Reset()
    {
        // Taken out first: the cancel may end the listener that is running this very call.
        std::function<void()> cancel = std::exchange(cancel_, nullptr);
        if (cancel) cancel();
    }
    bool Active() const { return static_cast<bool>(cancel_); }
    explicit operator bool() const { return Active(); }

private:
    std::function<void()> cancel_;
};

// Kept by an event so that the subscriptions it hands out can tell whether it is still there: one that
// outlives its event (a static event at exit, a widget destroyed before its listener) does nothing. A
// copy of the event starts with an anchor of its own, as it starts without the listeners.
class SubscriptionAnchor {
public:
    SubscriptionAnchor() = default;
    SubscriptionAnchor(const SubscriptionAnchor&) {}
    SubscriptionAnchor& operator=(const SubscriptionAnchor&) { return *this; }

    // A subscription that runs `remove` (which reaches the event) while the event lives.
    template <class Remove>
    Subscription Make(Remove remove)
    {
        if (!alive_) alive_ = std::make_shared<char>();
        return Subscription([alive = std::weak_ptr<char>(alive_), remove = std::move(remove)] {
            if (alive.lock()) remove();
        });
    }

private:
    std::shared_ptr<char> alive_;
};

} // namespace Engine
