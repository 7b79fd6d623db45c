#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace AdsPlatform::Runtime {

// One event of an ad report: a list of subscribers, each under an id. Adding and removing replace the
// whole list in one compare-and-swap, so a subscription made on one thread while another raises is
// never lost; a raise calls the list as it was when the raise read it. Safe from any thread.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using List = std::vector<std::pair<int, Handler>>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    int Add(Handler handler)
    {
        const int id = nextId_.fetch_add(1);
        Replace([&](List& list) { list.emplace_back(id, handler); });
        return id;
    }
    void Remove(int id)
    {
        Replace([id](List& list) { std::erase_if(list, [id](const auto& entry) { return entry.first == id; }); });
    }

    std::shared_ptr<const List> Snapshot() const { return list_.load(); }
    std::size_t Count() const { return Snapshot()->size(); }

    // Calls the current subscribers in subscription order, on the calling thread.
    void Raise(Args... args) const { RaiseList(*Snapshot(), args...); }
    static void RaiseList(const List& list, Args... args)
    {
        for (const auto& entry : list) entry.second(args...);
    }

private:
    template <class Change>
    void Replace(Change change)
    {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            change(*next);
            if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<int> nextId_{1};
};

namespace Detail {
// Runs `raise` on the engine's main thread: at once when called there (or when no app runs), otherwise
// during the main thread's next frame. An exception escaping it is logged as an unhandled error and
// goes no further.
void RunOnMainThread(std::function<void()> raise);
} // namespace Detail

// Base of the report objects. Every raiser carries its report to the main thread before a subscriber
// sees it; an object owned by a shared_ptr stays alive until its report is raised, one that is not has
// its subscribers of the moment called.
class AdEventObject : public std::enable_shared_from_this<AdEventObject> {
public:
    virtual ~AdEventObject() = default;

protected:
    template <class... Args, class... Values>
    void Hop(AdEvent<Args...>& event, Values&&... values)
    {
        if (std::shared_ptr<AdEventObject> self = weak_from_this().lock()) {
            Detail::RunOnMainThread(
                [self = std::move(self), &event, ... v = std::decay_t<Values>(values)] { event.Raise(v...); });
        } else {
            Detail::RunOnMainThread(
                [list = event.Snapshot(), ... v = std::decay_t<Values>(values)] { AdEvent<Args...>::RaiseList(*list, v...); });
        }
    }
};

class InitEvent : public AdEventObject {
public:
    AdEvent<bool> InitResult;

    virtual void OnInitResult(bool obj) { Hop(InitResult, obj); }
};

class RewardVideoLoadEvent : public AdEventObject {
public:
    AdEvent<const std::string&, bool> LoadResult;

    virtual void OnLoadResult(const std::string& placeId, bool result) { Hop(LoadResult, placeId, result); }
};

class RewardVideoPlayEvent : public AdEventObject {
public:
    AdEvent<const std::string&> PlayStart, PlayEnd, PlayFail, PlayClick, Close, Reward;

    virtual void OnReward(const std::string& placementId) { Hop(Reward, placementId); }
    virtual void OnPlay(const std::string& placeId) { Hop(PlayStart, placeId); }
    virtual void OnPlayEnd(const std::string& placeId) { Hop(PlayEnd, placeId); }
    virtual void OnPlayFail(const std::string& placeId) { Hop(PlayFail, placeId); }
    virtual void OnClose(const std::string& placeId) { Hop(Close, placeId); }
    virtual void OnPlayClick(const std::string& placeId) { Hop(PlayClick, placeId); }
};

class InterstitialLoadEvent : public AdEventObject {
public:
    AdEvent<const std::string&, bool> LoadResult;

    virtual void OnLoadResult(const std::string& placeId, bool result) { Hop(LoadResult, placeId, result); }
};

class InterstitialPlayEvent : public AdEventObject {
public:
    AdEvent<const std::string&> AdShow, AdFailedToShow, AdClose, AdClick, AdStartPlayingVideo, AdEndPlayingVideo,
        AdFailedToPlayVideo;

    virtual void OnAdShow(const std::string& placeId) { Hop(AdShow, placeId); }
    virtual void OnAdFailedToShow(const std::string& placeId) { Hop(AdFailedToShow, placeId); }
    virtual void OnAdStartPlayingVideo(const std::string& placeId) { Hop(AdStartPlayingVideo, placeId); }
    virtual void OnAdClick(const std::string& placeId) { Hop(AdClick, placeId); }
    virtual void OnAdClose(const std::string& placeId) { Hop(AdClose, placeId); }
    virtual void OnAdFailedToPlayVideo(const std::string& placeId) { Hop(AdFailedToPlayVideo, placeId); }
    virtual void OnAdEndPlayingVideo(const std::string& placeId) { Hop(AdEndPlayingVideo, placeId); }
};

class BannerEvent : public AdEventObject {
public:
    AdEvent<const std::string&> AutoRefresh, AutoRefreshFailed, Click, Impress, Close;
    AdEvent<const std::string&, bool> LoadResult;

    virtual void OnAutoRefresh(const std::string& placeId) { Hop(AutoRefresh, placeId); }
    virtual void OnAutoRefreshFailed(const std::string& placeId) { Hop(AutoRefreshFailed, placeId); }
    virtual void OnClick(const std::string& placeId) { Hop(Click, placeId); }
    virtual void OnImpress(const std::string& placeId) { Hop(Impress, placeId); }
    virtual void OnLoadResult(const std::string& placeId, bool result) { Hop(LoadResult, placeId, result); }
    virtual void OnClose(const std::string& placeId) { Hop(Close, placeId); }
};

} // namespace AdsPlatform::Runtime
