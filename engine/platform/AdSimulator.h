#pragma once

#include "engine/thread/WorkerPool.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Renderer;
struct InputEvent;
struct RectI;

enum class AdKind { RewardedVideo, Interstitial };

enum class AdShowOutcome {
    RewardThenClose, // watched to the end: play, reward, play end, close
    CloseEarly,      // closed halfway: play, close; no reward
    PlayFailure,     // the loaded video fails to play: play failure only
};

// What the UI draws while an ad plays.
struct AdOverlayState {
    bool showing = false;
    AdKind kind = AdKind::RewardedVideo;
    std::string placeId;
    float secondsLeft = 0;
};

// The ad networks on the desktop: one simulated SDK that both adapter names use. It initialises,
// loads and shows rewarded videos with scripted outcomes and shows an on-screen overlay while an ad
// plays. Like a real SDK, it raises the initialisation and load results from a worker thread: the
// adapter must carry them to game code through MainThreadQueue::RunOrPost. Play events are raised on
// the main thread, from ShowRewardedVideo, Update or RequestClose.
//
// Time is the app's unscaled time, advanced by Update(dt) from the frame loop, so runs are
// deterministic. The application id and key are accepted and neither kept nor logged.
class AdSimulator {
public:
    struct PlayListener {
        std::function<void(const std::string&placeId)> onPlay, onReward, onPlayEnd, onClose, onPlayFail;
    };
    using InitCallback = std::function<void(bool ok)>;
    using LoadCallback = std::function<void(const std::string& placeId, bool ok)>;

    struct Counts {
        int init = 0, load = 0, show = 0, readyQueries = 0, interstitial = 0, banner = 0;
    };

    explicit AdSimulator(WorkerPool& workers);

    // Scripting; unscripted calls succeed. Delays are seconds of Update time.
    void ScriptInit(bool ok) { initOk_ = ok; }
    void ScriptLoad(const std::string& placeId, bool fill, float delaySeconds = 0.5f);
    void ScriptShow(AdShowOutcome outcome) { scriptedShows_.push_back(outcome); }
    void SetAdLength(float seconds) { adLength_ = seconds; }
    void SetDefaultLoadDelay(float seconds) { defaultLoadDelay_ = seconds; }

    // The adapter's side.
    void Init(const std::string& appId, const std::string& appKey, InitCallback done);
    void LoadRewardedVideo(const std::string& placeId, LoadCallback done);
    bool IsRewardVideoReady(const std::string& placeId);
    void ShowRewardedVideo(const std::string& placeId, PlayListener listener);
    // Interstitials and banners have no user: counted, nothing else.
    void LoadInterstitial(const std::string& placeId);
    void ShowInterstitial(const std::string& placeId);
    void LoadBanner(const std::string& placeId);
    void RemoveBanner(const std::string& placeId);

    // The frame loop's update phase: due loads answer, the playing ad runs on.
    void Update(float dt);
    // The player closes the playing ad (before its end: no reward).
    void RequestClose();

    AdOverlayState Overlay() const;
    // The draw phase, while Overlay().showing: a full-screen cover with a label, the time left and a
    // close button.
    void DrawOverlay(Renderer& renderer) const;
    // The close button of the overlay, in drawing coordinates (y down).
    static RectI CloseButtonRect();

    // The input hold of the window while an ad plays: true (the game does not see the event) while one
    // is on screen. A press on the close button or the Escape key closes it, like RequestClose.
    bool HoldInput(const InputEvent& event);

    const Counts& GetCounts() const { return counts_; }
    bool Initialised() const { return initialised_; }

private:
    struct PendingLoad {
        std::string placeId;
        bool fill = true;
        float left = 0;
        LoadCallback done;
    };
    struct Playing {
        std::string placeId;
        AdShowOutcome outcome = AdShowOutcome::RewardThenClose;
        float elapsed = 0;
        float length = 0;
        PlayListener listener;
    };
    struct LoadScript {
        bool fill = true;
        float delay = 0.5f;
    };

    void RaiseOnWorker(std::function<void()> raise);
    void Finish(bool watched);

    WorkerPool& workers_;
    bool initOk_ = true;
    bool initialised_ = false;
    float adLength_ = 3.0f;
    float defaultLoadDelay_ = 0.5f;
    std::map<std::string, std::deque<LoadScript>> loadScripts_;
    std::deque<AdShowOutcome> scriptedShows_;
    std::vector<PendingLoad> pendingLoads_;
    std::set<std::string> ready_;
    std::optional<Playing> playing_;
    Counts counts_;
};

} // namespace Engine
