#pragma once

#include "engine/core/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// The listeners of a widget event (a click, a changed value). Adding returns an id that removes the
// listener again. Invoking calls the listeners present when the call began, in the order they were
// added; one removed meanwhile is skipped, one added meanwhile waits for the next call. A copy of a
// widget starts without listeners: they belong to whoever added them, not to the template.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    int AddListener(Listener listener)
    {
        const int id = nextId_++;
        entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    // A listener that stays only while the returned subscription does: for a listener that may go
    // before the event (a panel listening to a record), where AddListener suits one that lives as long.
    Subscription Subscribe(Listener listener)
    {
        const int id = AddListener(std::move(listener));
        return anchor_.Make([this, id] { RemoveListener(id); });
    }
    void RemoveListener(int id)
    {
        for (auto& e : entries_) {
            if (e.id == id) e.listener.reset();
        }
        Sweep();
    }
    void RemoveAllListeners()
    {
        for (auto& e : entries_) e.listener.reset();
        Sweep();
    }
    std::size_t ListenerCount() const
    {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.listener ? 1 : 0;
        return n;
    }
    void Invoke(Args... args)
    {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Listener> keep = entries_[i].listener; // survives its own removal
            if (keep) (*keep)(args...);
        }
        --depth_;
        Sweep();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    void Sweep()
    {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
    SubscriptionAnchor anchor_;
};

} // namespace Engine
