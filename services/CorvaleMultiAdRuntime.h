#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/io/DataError.h"
#include "framework/ads/IAdsPlatform.h"
#include "framework/singleton/MonoSingleton.h"
#include "services/CorvaleAdConfig.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class HttpClient;
struct HttpResponse;
class PublisherSdk;
class Settings;
} // namespace Engine

namespace Halvek {

// How the runtime chooses a network: afresh at every initialisation, or one network per day of the
// year (kept in the preferences "AdDayOfYear" and "AdInitPlatform").
enum class AdInitMode { OpenMode = 0, DayMode = 1 };
// What a failed load tries next: the network's next placement id, or another network at once.
enum class AdFailMode { NextRewardId = 0, NextPlatform = 1 };

// The multi-network ad runtime, one per process.
//
// Its login side is the bridge to the publisher platform: it settles the user identifier, runs the
// publisher login when needed, starts the anti-addiction kit with that identifier and hands every result
// code of the kit to the caller. Codes that let the player in (500, 1050, 1095) also unlock the ads.
//
// Its ad side runs rewarded videos over the networks of its configuration: it picks one by weight (the
// weights may come from the remote rate file, and the pick may be kept for the day), initialises it
// through its adapter, keeps a rewarded video loaded, shows it on request, and on failure walks through
// the network's placement ids and then through the remaining networks. Everything runs on the main
// thread: the adapters' reports arrive through the ad layer's main-thread hop.
//
// The client id and token come from the local settings (publisher.clientId, publisher.clientToken),
// never from the repository, and are never logged. The remote rate file's address comes from the
// setting ads.host (empty: the local weights are used).
class CorvaleMultiAdRuntime final : public Corvale::Framework::Runtime::MonoSingleton<CorvaleMultiAdRuntime> {
public:
    using LoginCallback = std::function<void(int code, const std::string& message)>;

    // Codes of the bridge's own, passed to loginCb when the routine cannot reach the kit; the begin page
    // keeps the player on the page for them, with a working start button.
    static constexpr int kLoginFailed = -1;   // the login broke down outside the SDK's own failures
    static constexpr int kProfileFailed = -2; // the profile of the logged-in account could not be fetched

    // The instance takes the credentials last given to SetCredentials.
    CorvaleMultiAdRuntime();

    // The publisher SDK the bridge talks to; the composition root installs the platform's.
    static void SetPublisherSdk(Engine::PublisherSdk* sdk);
    static Engine::PublisherSdk* GetPublisherSdk();
    // The client id and token from the local settings; the instance takes them when it is made.
    static void SetCredentials(std::string clientId, std::string clientToken);

    // The preference "useID"; "" when unset.
    static std::string UserID();

    // Settles the user id, logs in when needed and starts the anti-addiction kit; every result of the
    // kit reaches loginCb on the main thread. When the login breaks down or the profile cannot be
    // fetched, loginCb gets kLoginFailed or kProfileFailed once instead and the kit is not started.
    // Returns the user id handed to the kit, or "" when the routine stopped before starting it.
    Engine::Task<std::string> PublisherLogIn(std::string antiUserId, LoginCallback loginCb, bool skipTapLogin, bool showConnect);

    // Set once the kit let the player in; the ad side refuses to start before.
    bool TapLogined() const { return _tapLogined; }

    // The runtime's log: a line with the runtime's prefix.
    static void Log(const std::string& message, Engine::LogLevel level = Engine::LogLevel::Info);

    std::string ClientId;
    std::string ClientToken;

    // --- the ad side

    // The scene object's settings: the network list and the two modes. The instance takes the values
    // last given here when it is made; the composition root reads them from the content resource
    // "CorvaleMultiAdRuntime".
    struct SceneSettings {
        AdInitMode InitMode = AdInitMode::OpenMode;
        AdFailMode FailMode = AdFailMode::NextRewardId;
        std::optional<CorvaleMultiAd::CorvaleAdConfig> AdConfig;
    };
    static void SetSceneSettings(SceneSettings settings);
    // Reads the scene object's settings file: {"InitMode": "OpenMode"|"DayMode", "FailMode":
    // "NextRewardId"|"NextPlatform", "AdConfig": {"AllAdConfigs": [...]}}. Each bad field is reported
    // (file and JSON pointer) and keeps its default.
    static SceneSettings ReadSceneSettings(const nlohmann::ordered_json& json, const std::string& file,
                                           std::vector<Engine::DataError>& errors);
    // Where the remote rate file is asked; null leaves the runtime on its local weights (logged).
    static void SetHttpClient(Engine::HttpClient* http);
    // The remote rate file's address, from the setting ads.host; the instance takes it when it is made.
    static void SetRemoteUrl(std::string url);
    // host + "/AdConfig/CorvaleAdRate.json"; "" for an empty host.
    static std::string MakeRemoteUrl(const std::string& host);
    static constexpr const char* kHostSetting = "ads.host";

    // Makes the adapter of a network by its AdName; null when the name has none. The default makes
    // the desktop adapters (TapAdPlatform, AnyThinkPlatform); tests install fakes. Empty restores it.
    using AdapterFactory = std::function<std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform>(const std::string& adName)>;
    static void SetAdapterFactory(AdapterFactory factory);

    // Starts the initialisation (fire and forget): refused before the login let the player in or
    // without a configuration; otherwise the remote rate file is asked (when an address is set) and a
    // network is picked and initialised, after which one rewarded video is kept loaded.
    void InitAd();

    // Shows a rewarded video. rewardAc runs on the reward when no playEvent is given (the runtime makes
    // its own); loadFailAc runs when no video can be had: at once when no network is current or it has
    // no placement id, later when every placement id and every network still allowed failed to load.
    // Nothing runs when a loaded video fails to play or is closed before its reward.
    void ShowAds(std::function<void()> rewardAc, std::function<void()> loadFailAc,
                 std::shared_ptr<AdsPlatform::Runtime::RewardVideoPlayEvent> playEvent = nullptr);

    // AdName of the current network; nothing when none is current.
    std::optional<std::string> GetCurrentAdPlatformName() const;

    // --- the pick, as pure steps (the runtime uses them; tests read them as tables)

    // Rewrites every Rate to trunc(Rate x 100 / total) and returns the sum of the new rates (0 for an
    // empty list or a total of 0).
    static int NormaliseRates(std::vector<CorvaleMultiAd::SingleAdConfig>& list);
    // The record a roll in [0, sum of the rates) chooses: the first whose running sum exceeds it; -1
    // when none does.
    static int PickIndex(const std::vector<CorvaleMultiAd::SingleAdConfig>& list, int roll);
    // Day of the year (1..366) in local time of a time in seconds since 1970 UTC.
    static int DayOfYear(std::int64_t unixSeconds);

    AdInitMode InitMode = LastSceneSettings().InitMode;
    AdFailMode FailMode = LastSceneSettings().FailMode;
    std::optional<CorvaleMultiAd::CorvaleAdConfig> AdConfig = LastSceneSettings().AdConfig;
    std::string RemoteURL = LastRemoteUrl();
    // The remote rate file's request gives up after this long and the local weights are used.
    std::chrono::milliseconds RemoteTimeout{10000};
    // The runtime's own random source for the weighted pick (seeded from the run's seed or the clock;
    // tests seed it).
    Engine::Random Rng;
    // The clock the day mode reads when the reply has no usable Date header (seconds since 1970 UTC).
    std::function<std::int64_t()> NowSeconds = [] { return static_cast<std::int64_t>(std::time(nullptr)); };

    // What tests read.
    const std::vector<CorvaleMultiAd::SingleAdConfig>& ValidConfigs() const { return _adsValidConfigList; }
    const std::string& CurrentRewardId() const { return _curRewardId; }
    const std::vector<std::string>& CurrentRewardIds() const { return _curPlatformAdRewardIds; }
    bool HasPendingShow() const { return _playEvent != nullptr; }
    // True while the initialisation waits for the remote rate file.
    bool InitWaiting() const { return remoteRequest_ != 0; }
    void SetTapLoginedForTests(bool on) { _tapLogined = on; }

protected:
    // A remote request still awaited is cancelled with the object.
    void OnDestroy() override;

private:
    // The values last given to SetSceneSettings and SetRemoteUrl, which a new instance takes.
    static const SceneSettings& LastSceneSettings();
    static std::string LastRemoteUrl();

    // The kit's result handler. It holds the runtime by handle: the kit may answer after the runtime's
    // object is gone, and the code still reaches loginCb.
    static void OnKitResult(Engine::Ref<CorvaleMultiAdRuntime> self, const std::string& clientId, const std::string& clientToken,
                            int code, const std::string& message, const LoginCallback& loginCb);

    bool _tapLogined = false;

    // The ad side's steps, named as the runtime's log and its tests know them.
    void OnRemoteRates(const Engine::HttpResponse& response);
    void InitAdWithLocalData();
    void InitAdWithRateInfo();
    void InitAdWithDayInfo(int day);
    void InitAdPlatform(const CorvaleMultiAd::SingleAdConfig* config, int day);
    void InitSingleAdPlatform(const CorvaleMultiAd::SingleAdConfig& config);
    void OnInitResult(bool ok);
    void LoadEventOnLoadResult(const std::string& placeId, bool success);
    void ReInitAdPlatform();
    void ShowReadyAds(std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> platform, const std::string& rewardId,
                      std::shared_ptr<AdsPlatform::Runtime::RewardVideoPlayEvent> playEvent);
    void LoadWithRuntimeResult(const std::string& rewardId);
    // In the next-id mode, loads the network's next placement id (the runtime's own load); false when
    // the mode is the other or the id in use is the last.
    bool LoadNextRewardId();
    // A load report whose result runs LoadEventOnLoadResult while the network it was asked of is current.
    std::shared_ptr<AdsPlatform::Runtime::RewardVideoLoadEvent> RuntimeLoadEvent();
    void OnRequestLoadResult(const std::string& placeId, bool success,
                             const std::shared_ptr<AdsPlatform::Runtime::RewardVideoPlayEvent>& playEvent,
                             const std::function<void()>& loadFailAc);
    // The day mode's preferences; without the setting service the stored values read as their defaults.
    int StoredDay() const;
    std::string StoredPlatform() const;
    void Store(const std::string& adName, int day);
    // The weighted pick over the valid list: the index chosen, or -1.
    int PickFromValidList();
    bool AlreadyShown(const AdsPlatform::Runtime::RewardVideoPlayEvent* playEvent);

    std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> _currentAdsPlatform;
    std::optional<CorvaleMultiAd::SingleAdConfig> _currentAdsConfig;
    std::vector<CorvaleMultiAd::SingleAdConfig> _adsValidConfigList;
    std::vector<std::string> _curPlatformAdRewardIds;
    std::string _curRewardId;
    std::shared_ptr<AdsPlatform::Runtime::RewardVideoPlayEvent> _playEvent;
    std::function<void()> _loadFailAc;
    std::uint64_t remoteRequest_ = 0;
    Engine::HttpClient* remoteClient_ = nullptr; // the client remoteRequest_ was sent on
    // Bumped at every network initialisation, so the late init and load results of an earlier one are
    // ignored.
    std::uint64_t initSerial_ = 0;
    // The play events already handed to an adapter: none is shown twice.
    std::vector<std::weak_ptr<AdsPlatform::Runtime::RewardVideoPlayEvent>> shown_;
};

} // namespace Halvek
