#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvale::Framework::Runtime {

// A list of handlers that may be added and removed by id, also from inside a raise (a removed handler
// is not called again; one added during a raise waits for the next one).
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler)
    {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Remove(int id)
    {
        for (auto& entry : handlers_) {
            if (entry.first == id) entry.second = nullptr;
        }
    }
    void Raise(Args... args)
    {
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
            if (handlers_[i].second) {
                Handler copy = handlers_[i].second;
                copy(args...);
            }
        }
        std::erase_if(handlers_, [](const auto& entry) { return !entry.second; });
    }
    std::size_t Count() const
    {
        std::size_t n = 0;
        for (const auto& entry : handlers_) n += entry.second ? 1 : 0;
        return n;
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

// Where an ad platform reports the outcome of a rewarded-video load. Outcomes reported off the main
// thread are moved to it before any handler runs.
class RewardVideoLoadEvent {
public:
    AdEvent<const std::string&, bool> LoadResult;

    void OnLoadResult(const std::string& placeId, bool result);
};

// Where an ad platform reports a rewarded video's play; raised on the main thread.
class RewardVideoPlayEvent {
public:
    AdEvent<const std::string&> PlayStart, PlayEnd, PlayFail, PlayClick, Close, Reward;
};

class InterstitialLoadEvent;
class InterstitialPlayEvent;
class BannerEvent;
class InitEvent;

} // namespace Corvale::Framework::Runtime
