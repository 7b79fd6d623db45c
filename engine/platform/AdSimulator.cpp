/*
 * Simulates rewarded video ads in memory, with fills, delays and outcomes that can be scripted. A
 * load waits in a pending list until Update counts its delay down, then marks the place ready;
 * showing uses up that readiness and starts a timed ad, which ends by time or by a close request.
 * Init and load answers go through the worker pool, while play listeners are called directly from
 * the show, update or close call. Interstitial and banner calls are only counted.
 */
#include "engine/platform/AdSimulator.h"

#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

AdSimulator::AdSimulator(WorkerPool& workers) : workers_(workers) {}

void AdSimulator::ScriptLoad(const std::string& placeId, bool fill, float delaySeconds)
{
    // Scripts queue up per place, and each later load of that place takes one, oldest first.
    loadScripts_[placeId].push_back({fill, delaySeconds});
}

// Callbacks passed here go to the pool, so they must not rely on running on the caller's thread.
void AdSimulator::RaiseOnWorker(std::function<void()> raise)
{
    // A pool that has shut down means the app is closing: nobody waits for the answer any more.
    if (!workers_.Submit(std::move(raise))) Log::Info("ad result dropped: the app is shutting down");
}

void AdSimulator::Init(const std::string& appId, const std::string& appKey, InitCallback done)
{
    (void)appId;
    (void)appKey;
    ++counts_.init;
    // Takes effect at once, before the callback reports it, so a load made right after Init
    // already sees the result.
    initialised_ = initOk_;
    const bool ok = initOk_;
    RaiseOnWorker([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void AdSimulator::LoadRewardedVideo(const std::string& placeId, LoadCallback done)
{
    ++counts_.load;
    LoadScript script{true, defaultLoadDelay_};
    if (auto it = loadScripts_.find(placeId); it != loadScripts_.end() && !it->second.empty()) {
        script = it->second.front();
        it->second.pop_front();
    }
    // Decided when the load is requested: initialising while it is pending does not turn it into a
    // fill. A script taken above stays used up.
    if (!initialised_) script.fill = false;
    // Even a load with no delay is answered by an Update, not from within this call.
    pendingLoads_.push_back({placeId, script.fill, script.delay, std::move(done)});
}

bool AdSimulator::IsRewardVideoReady(const std::string& placeId)
{
    ++counts_.readyQueries;
    return ready_.count(placeId) > 0;
}

void AdSimulator::ShowRewardedVideo(const std::string& placeId, PlayListener listener)
{
    ++counts_.show;
    AdShowOutcome outcome = AdShowOutcome::RewardThenClose;
    if (!scriptedShows_.empty()) {
        // The scripted outcome is consumed even if the show then fails for want of a loaded ad.
        outcome = scriptedShows_.front();
        scriptedShows_.pop_front();
    }
    // Nothing loaded, or another ad still on screen: the show fails at once.
    if (playing_ || ready_.erase(placeId) == 0) outcome = AdShowOutcome::PlayFailure;
    // While another ad plays, the erase above is never reached, so this place keeps its loaded ad.
    // A scripted failure, by contrast, uses the ad up.
    if (outcome == AdShowOutcome::PlayFailure) {
        if (listener.onPlayFail) listener.onPlayFail(placeId);
        return;
    }
    Playing play;
    play.placeId = placeId;
    play.outcome = outcome;
    // With a length of 30 seconds, an early close comes at 15.
    play.length = outcome == AdShowOutcome::CloseEarly ? adLength_ * 0.5f : adLength_;
    play.listener = std::move(listener);
    // Stored before onPlay is called, so the listener already finds the ad showing.
    playing_ = std::move(play);
    if (playing_->listener.onPlay) playing_->listener.onPlay(placeId);
}

void AdSimulator::LoadInterstitial(const std::string&)
{
    ++counts_.interstitial;
}
void AdSimulator::ShowInterstitial(const std::string&)
{
    ++counts_.interstitial;
}
void AdSimulator::LoadBanner(const std::string&)
{
    ++counts_.banner;
}
void AdSimulator::RemoveBanner(const std::string&)
{
    ++counts_.banner;
}

void AdSimulator::Update(float dt)
{
    // Loads answer in the order they become due; a callback may start another load, which waits
    // for the next update.
    std::vector<PendingLoad> due;
    for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            // Loads falling due in the same update are collected in request order: with delays of
            // 0.3 and 0.2 and a dt of 0.5, the 0.3 one goes first if it was requested first.
            due.push_back(std::move(*it));
            it = pendingLoads_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& load : due) {
        // Recorded before the answer is handed over, so a successful callback never runs ahead of
        // it.
        if (load.fill) ready_.insert(load.placeId);
        RaiseOnWorker([done = std::move(load.done), placeId = load.placeId, ok = load.fill] {
            if (done) done(placeId, ok);
        });
    }

    if (playing_) {
        playing_->elapsed += dt;
        if (playing_->elapsed >= playing_->length) Finish(playing_->outcome == AdShowOutcome::RewardThenClose);
    }
}

void AdSimulator::RequestClose()
{
    if (!playing_) return;
    // Closing before the full length earns nothing: at 10 of 30 seconds, only onClose is called.
    Finish(playing_->outcome == AdShowOutcome::RewardThenClose && playing_->elapsed >= playing_->length);
}

// Needs an ad in playing_; both callers check. A watched ad reports reward, play end and close, in
// that order, and an unwatched one reports close alone.
void AdSimulator::Finish(bool watched)
{
    // Taken out first: a listener may show the next ad at once.
    Playing play = std::move(*playing_);
    playing_.reset();
    if (watched) {
        if (play.listener.onReward) play.listener.onReward(play.placeId);
        if (play.listener.onPlayEnd) play.listener.onPlayEnd(play.placeId);
    }
    if (play.listener.onClose) play.listener.onClose(play.placeId);
}

AdOverlayState AdSimulator::Overlay() const
{
    AdOverlayState state;
    if (!playing_) return state;
    state.showing = true;
    state.kind = AdKind::RewardedVideo;
    state.placeId = playing_->placeId;
    // The last update may overshoot the length, so the remainder is held at zero.
    state.secondsLeft = std::max(0.0f, playing_->length - playing_->elapsed);
    return state;
}

void AdSimulator::DrawOverlay(Renderer& renderer) const
{
    const AdOverlayState state = Overlay();
    if (!state.showing) return;
    constexpr int w = Renderer::kCanvasWidth;
    constexpr int h = Renderer::kCanvasHeight;
    renderer.FillRect({0, 0, w, h}, Color32{12, 12, 16, 255});
    renderer.FillRect({140, 760, w - 280, 400}, Color32{48, 44, 40, 255});
    const std::string title = "广告播放中";
    const RectI titleSize = renderer.MeasureText(title, 72);
    renderer.DrawText(title, (w - titleSize.w) / 2, 830, 72, Color32{240, 220, 180, 255});
    // Rounded up, so 0.2 seconds left still reads as 1.
    const std::string left = "剩余 " + std::to_string(static_cast<int>(std::ceil(state.secondsLeft))) + " 秒";
    const RectI leftSize = renderer.MeasureText(left, 48);
    renderer.DrawText(left, (w - leftSize.w) / 2, 990, 48, Color32{200, 190, 170, 255});
    const RectI close = CloseButtonRect();
    renderer.FillRect(close, Color32{70, 64, 58, 255});
    const std::string closeText = "关闭";
    const RectI closeSize = renderer.MeasureText(closeText, 44);
    renderer.DrawText(closeText, close.x + (close.w - closeSize.w) / 2, close.y + (close.h - closeSize.h) / 2, 44,
                      Color32{230, 220, 200, 255});
}

RectI AdSimulator::CloseButtonRect()
{
    // Starting 240 from the right edge and 180 wide, it leaves a margin of 60, equal to the one
    // above. Drawing and hit testing share this rectangle.
    return {Renderer::kCanvasWidth - 240, 60, 180, 90};
}

bool AdSimulator::HoldInput(const InputEvent& event)
{
    if (!playing_) return false;
    const bool closeKey = event.type == InputEvent::Type::KeyDown && event.key == KeyCode::Escape && !event.repeat;
    bool closeTap = false;
    if (event.type == InputEvent::Type::PointerDown) {
        // Input positions are canvas units with y up; the button is drawn with y down.
        const RectI r = CloseButtonRect();
        const float x = event.position.x;
        // A tap 100 units below the top edge becomes y = 100, inside the button's range of 60 to
        // 150.
        const float y = static_cast<float>(Renderer::kCanvasHeight) - event.position.y;
        closeTap = x >= static_cast<float>(r.x) && x < static_cast<float>(r.x + r.w) && y >= static_cast<float>(r.y) &&
            y < static_cast<float>(r.y + r.h);
    }
    if (closeKey || closeTap) RequestClose();
    // Every event is held while an ad plays, including the one that closes it, so that press is
    // not also passed on.
    return true;
}

} // namespace Engine
