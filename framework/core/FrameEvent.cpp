/*
 * Implements a callback list that can change while it is being raised. During a raise, removal
 * only marks entries and the outermost raise erases them at its end, so indexes stay valid
 * throughout.
 */
#include "framework/core/FrameEvent.h"

#include <algorithm>

namespace Corvale::Framework::Runtime {

Engine::Subscription FrameEvent::Subscribe(Callback callback)
{
    const int id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return anchor_.Make([this, id] { Unsubscribe(id); });
}

void FrameEvent::Unsubscribe(int id)
{
    for (Entry& e : entries_) {
        if (e.id == id) e.removed = true;
    }
    if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

bool FrameEvent::HasSubscribers() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
}

std::size_t FrameEvent::Count() const
{
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void FrameEvent::Raise()
{
    ++raising_;
    // The count is fixed at the start: with 3 subscribers, a fourth added by the first is stored
    // at index 3 and runs from the next raise on.
    const std::size_t count = entries_.size();
    try {
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            // A copy: the subscriber may subscribe others, which can move the vector.
            Callback callback = entries_[i].callback;
            callback();
        }
    } catch (...) {
        // The depth must drop on an exception too, or it would never return to zero and marked
        // entries would pile up.
        --raising_;
        throw;
    }
    if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void FrameEvent::Clear()
{
    if (raising_ > 0) {
        for (Entry& e : entries_) e.removed = true;
    } else {
        entries_.clear();
    }
}

} // namespace Corvale::Framework::Runtime
