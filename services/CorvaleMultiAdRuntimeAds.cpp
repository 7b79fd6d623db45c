// The ad side of the multi-network runtime: the network pick, the initialisation of one network, the
// runtime's own loads, the show requests and the fallback over placement ids and networks.

#include "services/CorvaleMultiAdRuntime.h"

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/net/HttpClient.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"
#include "services/AdPlatforms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace Halvek {

using AdsPlatform::Runtime::InitEvent;
using AdsPlatform::Runtime::Param;
using AdsPlatform::Runtime::RewardVideoLoadEvent;
using AdsPlatform::Runtime::RewardVideoPlayEvent;
using Corvale::Framework::Runtime::CoreMain;
using CorvaleMultiAd::SingleAdConfig;

namespace {

// Store() writes the day and the platform name together, and InitAdWithDayInfo() reads them back
// to return to the same network on the same day. Renaming either key makes the stored pair
// unreadable, which leads to a fresh pick.
constexpr const char* kDayKey = "AdDayOfYear";
constexpr const char* kPlatformKey = "AdInitPlatform";
constexpr const char* kDefaultPlatform = "TapAdPlatform";
constexpr const char* kRewardIdListKey = "RewardIDList";
constexpr const char* kLogDebugKey = "setLogDebug";
// A rate file is a few lines; anything larger is no rate file.
constexpr std::size_t kMaxRateFileBytes = 64u << 10;

// This store and the three below are function-local statics: each is built on first use, so
// another file's static initialisation can set it without depending on the order of
// initialisation. They belong to the process, not to one runtime object.
CorvaleMultiAdRuntime::SceneSettings& SceneStore()
{
    static CorvaleMultiAdRuntime::SceneSettings settings;
    return settings;
}
std::string& RemoteUrlStore()
{
    static std::string url;
    return url;
}
Engine::HttpClient*& HttpStore()
{
    static Engine::HttpClient* http = nullptr;
    return http;
}
CorvaleMultiAdRuntime::AdapterFactory& FactoryStore()
{
    static CorvaleMultiAdRuntime::AdapterFactory factory;
    return factory;
}

// An installed factory has the last word: when it returns null, MakeAdsPlatform() is not tried
// after it.
std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> MakeAdapter(const std::string& adName)
{
    const auto& factory = FactoryStore();
    return factory ? factory(adName) : MakeAdsPlatform(adName);
}

// Cuts at every underscore and keeps empty pieces: "a_b" gives "a" and "b", "a__b" gives "a", ""
// and "b". The result holds at least one piece, because the text after the last underscore is
// added before the return.
std::vector<std::string> SplitIds(const std::string& joined)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = joined.find('_', start);
        pieces.push_back(joined.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) return pieces;
        start = cut + 1;
    }
}

// Ignores case, so "True" and "TRUE" count, but accepts no other spelling: "1", "yes" or " true"
// with a space give no value, which the caller must tell apart from false.
std::optional<bool> ParseBool(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Two records are the same network entry when everything that reaches the adapter matches.
bool SameRecord(const SingleAdConfig& a, const SingleAdConfig& b)
{
    // Rate is left out on purpose of the comparison: NormaliseRates() rewrites it in place, and it
    // is not handed to the adapter.
    return a.AdName == b.AdName && a.AppId == b.AppId && a.AppKey == b.AppKey && a.RewardVideoId == b.RewardVideoId &&
        a.ExtraConfig == b.ExtraConfig;
}

// The casts tie the names to the enumerator values: `first` must name the enumerator with value 0
// and `second` the one with value 1. Reordering either enum would swap the modes without a compile
// error. The match is exact, including case.
template <class Mode>
std::optional<Mode> ParseMode(const std::string& name, const char* first, const char* second)
{
    if (name == first) return static_cast<Mode>(0);
    if (name == second) return static_cast<Mode>(1);
    return std::nullopt;
}

} // namespace

// --- settings

void CorvaleMultiAdRuntime::SetSceneSettings(SceneSettings settings)
{
    SceneStore() = std::move(settings);
}
const CorvaleMultiAdRuntime::SceneSettings& CorvaleMultiAdRuntime::LastSceneSettings()
{
    return SceneStore();
}
void CorvaleMultiAdRuntime::SetHttpClient(Engine::HttpClient* http)
{
    // The pointer is borrowed, not owned. Null is allowed and makes InitAd() use the local
    // weights.
    HttpStore() = http;
}
void CorvaleMultiAdRuntime::SetRemoteUrl(std::string url)
{
    RemoteUrlStore() = std::move(url);
}
std::string CorvaleMultiAdRuntime::LastRemoteUrl()
{
    return RemoteUrlStore();
}
void CorvaleMultiAdRuntime::SetAdapterFactory(AdapterFactory factory)
{
    // An empty factory brings back the built-in MakeAdsPlatform().
    FactoryStore() = std::move(factory);
}

// Adds the slash only where it is missing, so "host" and "host/" both give
// "host/AdConfig/CorvaleAdRate.json". An empty host gives an empty url, and InitAd() treats an
// empty RemoteURL as not configured.
std::string CorvaleMultiAdRuntime::MakeRemoteUrl(const std::string& host)
{
    if (host.empty()) return {};
    std::string url = host;
    if (url.back() != '/') url += '/';
    return url + "AdConfig/CorvaleAdRate.json";
}

CorvaleMultiAdRuntime::SceneSettings CorvaleMultiAdRuntime::ReadSceneSettings(const nlohmann::ordered_json& json,
                                                                              const std::string& file,
                                                                              std::vector<Engine::DataError>& errors)
{
    // Starts from the default settings and goes on after a bad field, so one pass gathers the
    // errors of the whole object. A field with an error keeps its default value.
    SceneSettings settings;
    Engine::JsonReader reader(file, errors);
    if (!json.is_object()) {
        reader.Error("", "must be a JSON object");
        return settings;
    }
    if (auto name = reader.String(json, "", "InitMode", false)) {
        if (auto mode = ParseMode<AdInitMode>(*name, "OpenMode", "DayMode")) settings.InitMode = *mode;
        else reader.Error("/InitMode", "unknown init mode \"" + *name + "\" (OpenMode or DayMode)");
    }
    if (auto name = reader.String(json, "", "FailMode", false)) {
        if (auto mode = ParseMode<AdFailMode>(*name, "NextRewardId", "NextPlatform")) settings.FailMode = *mode;
        else reader.Error("/FailMode", "unknown fail mode \"" + *name + "\" (NextRewardId or NextPlatform)");
    }
    if (json.contains("AdConfig")) {
        // FromJson() reports locations relative to the nested object. Only the errors added from
        // this index on get the "/AdConfig" prefix; the earlier ones already carry their full
        // location.
        const std::size_t before = errors.size();
        settings.AdConfig = CorvaleMultiAd::CorvaleAdConfig::FromJson(json["AdConfig"], file, errors);
        for (std::size_t i = before; i < errors.size(); ++i) errors[i].location = "/AdConfig" + errors[i].location;
    }
    // Unknown keys are reported, otherwise a misspelt field would quietly leave its default in
    // force.
    for (const auto& [key, value] : json.items()) {
        if (key != "InitMode" && key != "FailMode" && key != "AdConfig")
            reader.Error(Engine::JsonReader::Child("", key), "no such field");
    }
    return settings;
}

// --- the pick

int CorvaleMultiAdRuntime::NormaliseRates(std::vector<SingleAdConfig>& list)
{
    // Turns the weights into whole percentages, rounded down, and returns their real sum, which
    // can be below 100: weights 1, 1, 1 become 33 each and the sum is 99. A very small share can
    // fall to 0, as 1 beside 300 does. A total of zero or less returns 0 and leaves the list
    // unchanged. The total is a long long so that large weights do not overflow it.
    long long total = 0;
    for (const SingleAdConfig& record : list) total += record.Rate;
    if (total <= 0) return 0;
    int sum = 0;
    for (SingleAdConfig& record : list) {
        // Multiplying by 100.0 moves the arithmetic to double before the product is formed, so a
        // large Rate cannot overflow an int here.
        record.Rate = static_cast<int>(std::trunc(record.Rate * 100.0 / static_cast<double>(total)));
        sum += record.Rate;
    }
    return sum;
}

// Walks the running sum until it passes the roll. With rates 30 and 70, a roll of 29 gives index
// 0, and a roll of 30 gives index 1, because the test is strictly greater. An entry with rate 0
// does not raise the sum and so is not picked. A roll equal to the sum or above it, or an empty
// list, gives -1.
int CorvaleMultiAdRuntime::PickIndex(const std::vector<SingleAdConfig>& list, int roll)
{
    int running = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        running += list[i].Rate;
        if (running > roll) return static_cast<int>(i);
    }
    return -1;
}

// tm_yday counts from 0, so 1 January becomes 1 and the result runs from 1 to 366. It is therefore
// never 0, the value StoredDay() gives when nothing is stored. The day is that of the device's
// time zone, even when the seconds came from a server.
int CorvaleMultiAdRuntime::DayOfYear(std::int64_t unixSeconds)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_yday + 1;
}

int CorvaleMultiAdRuntime::PickFromValidList()
{
    // The roll is bounded by the sum after rounding, not by 100. With three rates of 33, a roll of
    // 99 would pass every entry and pick nothing.
    const int sum = NormaliseRates(_adsValidConfigList);
    if (sum <= 0) return -1;
    return PickIndex(_adsValidConfigList, Rng.Range(0, sum));
}

// --- preferences of the day mode

int CorvaleMultiAdRuntime::StoredDay() const
{
    return CoreMain::Setting ? CoreMain::Setting->GetInt(kDayKey, 0) : 0;
}

// Without a setting service or a stored name the answer is the default platform, so the caller
// always gets a name to look for.
std::string CorvaleMultiAdRuntime::StoredPlatform() const
{
    return CoreMain::Setting ? CoreMain::Setting->GetString(kPlatformKey, kDefaultPlatform) : std::string(kDefaultPlatform);
}

// Without the setting service nothing is kept: StoredDay() stays 0 and a later run picks again.
// Save() comes after both values so that the name and the day are written together.
void CorvaleMultiAdRuntime::Store(const std::string& adName, int day)
{
    if (!CoreMain::Setting) {
        Engine::Log::Warning("the day's ad network is not stored: the setting service (CoreMain.Setting) is not running");
        return;
    }
    CoreMain::Setting->SetString(kPlatformKey, adName);
    CoreMain::Setting->SetInt(kDayKey, day);
    CoreMain::Setting->Save();
}

// --- initialisation

void CorvaleMultiAdRuntime::InitAd()
{
    // Both checks come before any state is touched, so a refused call leaves a running request and
    // the current network as they were. After them the run either goes straight to the local
    // weights or waits for the rate file, in which case no network is initialised until the
    // response arrives.
    if (!_tapLogined) {
        Engine::Log::Error("tap登录或实名未调用，请先调用PublisherLogIn");
        return;
    }
    if (!AdConfig) {
        Engine::Log::Error("广告配置为空");
        return;
    }
    // A run still waiting for its rate file gives way to this one.
    if (remoteRequest_ != 0) {
        // Only through the client still installed: one taken out may be gone.
        if (remoteClient_ && remoteClient_ == HttpStore()) remoteClient_->Cancel(remoteRequest_);
        remoteRequest_ = 0;
        remoteClient_ = nullptr;
    }
    // OnRemoteRates() appends to this list, so the entries of an earlier run must go first or they
    // would be weighted twice.
    _adsValidConfigList.clear();

    Engine::HttpClient* http = HttpStore();
    if (RemoteURL.empty() || !http) {
        if (RemoteURL.empty()) Engine::Log::Warning("服务器地址未配置，将使用本地广告配置的比例");
        else Engine::Log::Warning("the ad rate file cannot be asked: no HTTP client is installed");
        Log("远端广告配置读取失败，使用本地配置");
        InitAdWithLocalData();
        return;
    }

    Engine::HttpRequest request;
    request.url = RemoteURL;
    request.timeout = RemoteTimeout;
    request.maxResponseBytes = kMaxRateFileBytes;
    const Engine::Ref<CorvaleMultiAdRuntime> self(this);
    // The callback is built before Send() returns the request number, so the two share a cell that
    // is filled afterwards. The callback compares it with remoteRequest_, and a response to a
    // request that was cancelled or replaced is dropped.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = http->Send(std::move(request), [self, id](Engine::HttpResponse response) {
        CorvaleMultiAdRuntime* runtime = self.Get();
        if (!runtime || runtime->remoteRequest_ != *id) return;
        runtime->remoteRequest_ = 0;
        runtime->remoteClient_ = nullptr;
        runtime->OnRemoteRates(response);
    });
    remoteRequest_ = *id;
    remoteClient_ = http;
}

// Cancels under the same condition as InitAd(): only through a client that is still installed.
// Setting remoteRequest_ to 0 also makes a late callback fail its comparison.
void CorvaleMultiAdRuntime::OnDestroy()
{
    if (remoteRequest_ != 0 && remoteClient_ && remoteClient_ == HttpStore()) remoteClient_->Cancel(remoteRequest_);
    remoteRequest_ = 0;
    remoteClient_ = nullptr;
    MonoSingleton<CorvaleMultiAdRuntime>::OnDestroy();
}

// Chooses between remote and local weights. A failed response or an unusable body falls back to
// the local configuration; a parsed file replaces the local weights altogether, and networks it
// leaves out take no part in the pick.
void CorvaleMultiAdRuntime::OnRemoteRates(const Engine::HttpResponse& response)
{
    if (!AdConfig) {
        Engine::Log::Error("广告配置为空");
        return;
    }
    if (!response.Ok()) {
        // Never the address: only what went wrong.
        const std::string why = response.TransportOk() ? "status " + std::to_string(response.status)
                                                       : std::string(Engine::HttpErrorName(response.error));
        Log("远端广告配置读取失败，使用本地配置");
        Engine::Log::Warning("the ad rate file could not be read (" + why + "); the local weights are used");
        InitAdWithLocalData();
        return;
    }
    Log(response.body);
    std::string error;
    const std::optional<CorvaleMultiAd::RemoteAdRateConfig> rates =
        CorvaleMultiAd::RemoteAdRateConfig::Parse(response.body, &error);
    if (!rates) {
        Engine::Log::Error("the ad rate file is unusable (" + error + "); the local weights are used");
        InitAdWithLocalData();
        return;
    }
    for (const auto& [name, weight] : rates->AdRate) {
        if (weight < 1) continue;
        const auto& all = AdConfig->AllAdConfigs;
        // The file supplies only name and weight; the ids and keys come from the local record of
        // the same name. The name is a structured binding, so the init capture gives the lambda an
        // ordinary reference to it.
        const auto found =
            std::find_if(all.begin(), all.end(), [&wanted = name](const SingleAdConfig& r) { return r.AdName == wanted; });
        if (found == all.end()) {
            Engine::Log::Warning("the ad rate file names a network that is not configured: " + name);
            continue;
        }
        _adsValidConfigList.push_back(found->Clone(weight));
    }
    if (InitMode == AdInitMode::OpenMode) {
        InitAdWithRateInfo();
        return;
    }
    // The day comes from the response's Date header, so a wrong device clock does not move the
    // daily pick. The local clock, or NowSeconds where it is set, is only the substitute.
    std::optional<std::int64_t> date = response.DateUnixSeconds();
    if (!date) {
        Engine::Log::Warning("the ad rate file came without a usable Date header; the local clock's day is used");
        date = NowSeconds ? NowSeconds() : static_cast<std::int64_t>(std::time(nullptr));
    }
    InitAdWithDayInfo(DayOfYear(*date));
}

// --- local data

void CorvaleMultiAdRuntime::InitAdWithLocalData()
{
    // AdConfig must be set; both callers have tested it. The list receives copies, so the later
    // normalising does not alter the configured rates. Records with a rate of 0 or less are left
    // out.
    _adsValidConfigList.clear();
    for (const SingleAdConfig& record : AdConfig->AllAdConfigs) {
        if (record.Rate > 0) _adsValidConfigList.push_back(record);
    }
    if (InitMode == AdInitMode::OpenMode) {
        InitAdWithRateInfo();
    } else {
        InitAdWithDayInfo(DayOfYear(NowSeconds ? NowSeconds() : static_cast<std::int64_t>(std::time(nullptr))));
    }
}

// --- weighted pick

void CorvaleMultiAdRuntime::InitAdWithRateInfo()
{
    // A negative index means there was nothing to pick, and then no network is initialised.
    const int index = PickFromValidList();
    if (index >= 0) InitSingleAdPlatform(_adsValidConfigList[static_cast<std::size_t>(index)]);
}

// --- day pick

void CorvaleMultiAdRuntime::InitAdWithDayInfo(int day)
{
    // On a new day a network is rolled and stored with that day. On the stored day the stored
    // network is used again, provided it is still in the valid list; if it is not,
    // InitAdPlatform() gets null and only logs.
    if (day != StoredDay()) {
        const int index = PickFromValidList();
        if (index >= 0) {
            // A copy, because initialising can lead to ReInitAdPlatform(), which erases from this
            // list and would leave a pointer into it dangling.
            const SingleAdConfig chosen = _adsValidConfigList[static_cast<std::size_t>(index)];
            InitAdPlatform(&chosen, day);
        }
        return;
    }
    const std::string stored = StoredPlatform();
    const auto found = std::find_if(_adsValidConfigList.begin(), _adsValidConfigList.end(),
                                    [&](const SingleAdConfig& r) { return r.AdName == stored; });
    if (found == _adsValidConfigList.end()) {
        InitAdPlatform(nullptr, day);
        return;
    }
    const SingleAdConfig chosen = *found;
    InitAdPlatform(&chosen, day);
}

// --- store and initialise

void CorvaleMultiAdRuntime::InitAdPlatform(const SingleAdConfig* config, int day)
{
    if (!config) {
        Log("初始化广告平台错误：");
        return;
    }
    Log("初始化：" + config->AdName);
    // Stored before the outcome is known. If the initialisation fails in day mode, the fallback
    // picks another network and overwrites this entry.
    Store(config->AdName, day);
    InitSingleAdPlatform(*config);
}

// --- one network

void CorvaleMultiAdRuntime::InitSingleAdPlatform(const SingleAdConfig& source)
{
    const SingleAdConfig config = source; // the list may change while this runs
    // The id list starts with the main id, followed by the pieces of RewardIDList: main id "r1"
    // with "r2_r3" gives r1, r2, r3. LoadNextRewardId() walks it in this order.
    _curPlatformAdRewardIds = {config.RewardVideoId};
    _curRewardId = config.RewardVideoId;
    auto param = std::make_shared<Param>();
    const bool tap = config.AdName == "TapAdPlatform";
    const bool anyThink = config.AdName == "AnyThinkPlatform";
    if (tap || anyThink) {
        for (const auto& [key, value] : config.ExtraConfig) {
            if (key == kRewardIdListKey) {
                for (std::string& id : SplitIds(value)) _curPlatformAdRewardIds.push_back(std::move(id));
            } else if (anyThink && key == kLogDebugKey) {
                // For AnyThinkPlatform this key is passed as a bool, and text that is neither true
                // nor false is dropped. For TapAdPlatform the same key goes through below as plain
                // text.
                if (const std::optional<bool> on = ParseBool(value)) param->SetPara(key, *on);
            } else {
                param->SetPara(key, value);
            }
        }
        if (auto adapter = MakeAdapter(config.AdName)) _currentAdsPlatform = std::move(adapter);
    }
    _currentAdsConfig = config;
    if (!_currentAdsPlatform) return;

    // The new number is taken before Init() is called, so an answer that comes from inside Init()
    // already matches. Results of earlier initialisations carry a lower number and are ignored.
    const std::uint64_t serial = ++initSerial_;
    const Engine::Ref<CorvaleMultiAdRuntime> self(this);
    auto initEvent = std::make_shared<InitEvent>();
    initEvent->InitResult.Add([self, serial](bool ok) {
        CorvaleMultiAdRuntime* runtime = self.Get();
        if (runtime && runtime->initSerial_ == serial) runtime->OnInitResult(ok);
    });
    _currentAdsPlatform->Init(config.AppId, config.AppKey, std::move(initEvent), std::move(param));
}

// --- initialisation result

void CorvaleMultiAdRuntime::OnInitResult(bool ok)
{
    // Success starts the first load at once, so a later show request may find a video ready. A
    // failed initialisation moves to the next network whatever FailMode says, since other
    // placement ids only matter for loads.
    const std::string name = _currentAdsConfig ? _currentAdsConfig->AdName : std::string();
    if (ok) {
        Log("初始化成功：" + name);
        LoadWithRuntimeResult(_curRewardId);
    } else {
        Log("初始化失败：" + name);
        ReInitAdPlatform();
    }
}

std::shared_ptr<RewardVideoLoadEvent> CorvaleMultiAdRuntime::RuntimeLoadEvent()
{
    // A result that arrives after another network was initialised belongs to none still in use.
    const std::uint64_t serial = initSerial_;
    const Engine::Ref<CorvaleMultiAdRuntime> self(this);
    auto loadEvent = std::make_shared<RewardVideoLoadEvent>();
    loadEvent->LoadResult.Add([self, serial](const std::string& placeId, bool success) {
        CorvaleMultiAdRuntime* runtime = self.Get();
        if (runtime && runtime->initSerial_ == serial) runtime->LoadEventOnLoadResult(placeId, success);
    });
    return loadEvent;
}

void CorvaleMultiAdRuntime::LoadWithRuntimeResult(const std::string& rewardId)
{
    if (!_currentAdsPlatform) return;
    _currentAdsPlatform->LoadRewardedVideoAd(rewardId, RuntimeLoadEvent(), nullptr);
}

// --- the runtime's own loads

namespace {
// Whether `id` has a next id in `ids` (an id not in the list counts as before the first); the next one.
std::optional<std::string> NextId(const std::vector<std::string>& ids, const std::string& id)
{
    // With ids r1, r2, r3, the id r2 leads to r3, r3 leads to nothing, and an id not in the list
    // leads to r1.
    const auto it = std::find(ids.begin(), ids.end(), id);
    const std::size_t next = it == ids.end() ? 0 : static_cast<std::size_t>(it - ids.begin()) + 1;
    if (next >= ids.size()) return std::nullopt;
    return ids[next];
}
} // namespace

// True means another load has been started and the caller must do nothing more about the failure.
// False means that the mode forbids it or the ids are used up, and the caller has to try another
// network.
bool CorvaleMultiAdRuntime::LoadNextRewardId()
{
    if (FailMode != AdFailMode::NextRewardId) return false;
    std::optional<std::string> next = NextId(_curPlatformAdRewardIds, _curRewardId);
    if (!next) return false;
    // Moved on before the load starts, because a successful result shows _curRewardId rather than
    // the id it was told.
    _curRewardId = *next;
    LoadWithRuntimeResult(_curRewardId);
    return true;
}

// Result of loads the runtime started itself. A success plays at once only if a show request is
// waiting in _playEvent; otherwise the video stays loaded for the next request.
void CorvaleMultiAdRuntime::LoadEventOnLoadResult(const std::string& placeId, bool success)
{
    Log("加载结果：" + placeId + " " + (success ? "True" : "False") + " " +
        (_currentAdsConfig ? _currentAdsConfig->AdName : std::string()));
    if (success) {
        if (_playEvent) ShowReadyAds(_currentAdsPlatform, _curRewardId, _playEvent);
        return;
    }
    if (LoadNextRewardId()) return;
    ReInitAdPlatform();
}

// --- the next network

void CorvaleMultiAdRuntime::ReInitAdPlatform()
{
    // Drops the failed network from the valid list and picks among the rest. Each found entry is
    // erased, so the fallback ends once the list is empty.
    Log("重新初始化广告平台！");
    if (_currentAdsConfig) {
        const auto found = std::find_if(_adsValidConfigList.begin(), _adsValidConfigList.end(),
                                        [&](const SingleAdConfig& r) { return SameRecord(r, *_currentAdsConfig); });
        if (found != _adsValidConfigList.end()) _adsValidConfigList.erase(found);
    }
    if (!_adsValidConfigList.empty()) {
        _currentAdsConfig.reset();
        _currentAdsPlatform.reset();
        if (InitMode == AdInitMode::OpenMode) {
            InitAdWithRateInfo();
        } else {
            // InitAdWithDayInfo() rolls only when the day differs from the stored one, so the
            // stored day is lowered first. With 45 stored, 44 is written, the call with 45 sees a
            // difference and picks, and Store() puts 45 back. Otherwise it would look for the
            // network just removed.
            const int day = StoredDay();
            if (CoreMain::Setting) {
                CoreMain::Setting->SetInt(kDayKey, day - 1);
                CoreMain::Setting->Save();
            }
            InitAdWithDayInfo(day);
        }
        return;
    }
    Log("没有可用的广告平台,所有平台都初始化或者加载失败了！");
    // Cleared before the caller hears of it, so a request made from its handler is not lost.
    std::function<void()> loadFailAc = std::move(_loadFailAc);
    _loadFailAc = nullptr;
    _playEvent.reset();
    _curRewardId.clear();
    if (loadFailAc) loadFailAc();
}

// --- show a loaded video

bool CorvaleMultiAdRuntime::AlreadyShown(const RewardVideoPlayEvent* playEvent)
{
    // Holds weak pointers, so remembering a play event does not keep it alive. Expired entries are
    // removed first, which keeps the list short, and comparing through lock() avoids mistaking a
    // new event at a reused address for an old one.
    std::erase_if(shown_, [](const auto& weak) { return weak.expired(); });
    return std::any_of(shown_.begin(), shown_.end(), [playEvent](const auto& weak) { return weak.lock().get() == playEvent; });
}

// The common end of every show: a ready video, a request's own load and a runtime load all arrive
// here. It marks the event as shown, attaches the reload on Close and only then starts the video.
// A null event or platform is ignored.
void CorvaleMultiAdRuntime::ShowReadyAds(std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> platform,
                                         const std::string& rewardId, std::shared_ptr<RewardVideoPlayEvent> playEvent)
{
    if (!playEvent || !platform) return;
    // A request whose video is on screen already is answered by that video, never by a second one.
    if (AlreadyShown(playEvent.get())) return;
    shown_.push_back(playEvent);
    // From here on the request counts as served, so a load failure that comes later must not call
    // its failure action.
    if (playEvent == _playEvent) _loadFailAc = nullptr;

    const Engine::Ref<CorvaleMultiAdRuntime> self(this);
    // The Close handler lives as long as the play event. A weak pointer keeps it from holding on
    // to an adapter that has since been replaced.
    std::weak_ptr<AdsPlatform::Runtime::IAdsPlatform> weakPlatform = platform;
    const std::uint64_t serial = initSerial_;
    playEvent->Close.Add([self, weakPlatform, rewardId, serial](const std::string&) {
        CorvaleMultiAdRuntime* runtime = self.Get();
        if (!runtime) return;
        // Cleared before the reload below, because LoadEventOnLoadResult() would otherwise take
        // the closed request as still waiting.
        runtime->_playEvent.reset();
        runtime->_loadFailAc = nullptr;
        if (runtime->initSerial_ != serial) return; // another network took over while it played
        if (const auto closedOn = weakPlatform.lock())
            closedOn->LoadRewardedVideoAd(rewardId, runtime->RuntimeLoadEvent(), nullptr);
    });
    platform->ShowRewardedVideoAd(rewardId, std::move(playEvent), nullptr);
}

// --- show request

void CorvaleMultiAdRuntime::ShowAds(std::function<void()> rewardAc, std::function<void()> loadFailAc,
                                    std::shared_ptr<RewardVideoPlayEvent> playEvent)
{
    // Without an adapter the request is refused at once, through both the play event and
    // loadFailAc, and is not kept as pending.
    if (!_currentAdsPlatform) {
        Log("播放广告失败：广告实例为空");
        if (playEvent) playEvent->OnPlayFail("");
        if (loadFailAc) loadFailAc();
        return;
    }
    // rewardAc is connected only to the event made here. A caller that passes its own play event
    // must attach the reward to that event, as rewardAc is then not used.
    if (!playEvent) {
        playEvent = std::make_shared<RewardVideoPlayEvent>();
        auto paid = std::make_shared<bool>(false);
        playEvent->Reward.Add([rewardAc, paid](const std::string&) {
            if (*paid) return; // one reward per video, whatever the network reports
            *paid = true;
            if (rewardAc) rewardAc();
            Log("###广告奖励获取");
        });
    }
    // The newest request replaces the one that was waiting. These two members let the runtime's
    // later loads, on another id or network, finish or fail this request.
    _playEvent = playEvent;
    _loadFailAc = loadFailAc;

    // The current id is empty after a fallback has run out. The request then starts again from the
    // first id of the last network.
    if (_curRewardId.empty()) {
        if (_curPlatformAdRewardIds.empty()) {
            Log("播放广告失败：广告为列表为空");
            _playEvent.reset();
            _loadFailAc = nullptr;
            playEvent->OnPlayFail("");
            if (loadFailAc) loadFailAc();
            return;
        }
        _curRewardId = _curPlatformAdRewardIds.front();
    }
    if (_currentAdsPlatform->IsRewardVideoReady(_curRewardId)) {
        ShowReadyAds(_currentAdsPlatform, _curRewardId, playEvent);
        return;
    }
    // Nothing is ready, so the request loads for itself. Its event and failure action travel in
    // the callback, which lets OnRequestLoadResult() answer this very request even if a newer one
    // is pending by then.
    const Engine::Ref<CorvaleMultiAdRuntime> self(this);
    auto loadEvent = std::make_shared<RewardVideoLoadEvent>();
    loadEvent->LoadResult.Add([self, playEvent, loadFailAc](const std::string& placeId, bool success) {
        if (CorvaleMultiAdRuntime* runtime = self.Get()) runtime->OnRequestLoadResult(placeId, success, playEvent, loadFailAc);
    });
    _currentAdsPlatform->LoadRewardedVideoAd(_curRewardId, std::move(loadEvent), nullptr);
}

// --- a show request's own load

void CorvaleMultiAdRuntime::OnRequestLoadResult(const std::string& placeId, bool success,
                                                const std::shared_ptr<RewardVideoPlayEvent>& playEvent,
                                                const std::function<void()>& loadFailAc)
{
    if (success) {
        ShowReadyAds(_currentAdsPlatform, _curRewardId, playEvent);
        return;
    }
    if (LoadNextRewardId()) return;
    // With one entry left there is no other network to try, so the request is answered here. With
    // more, or none, ReInitAdPlatform() takes over: it tries the next network, or reports the
    // failure through _loadFailAc when the list is empty.
    if (_adsValidConfigList.size() != 1) {
        ReInitAdPlatform();
        return;
    }
    _adsValidConfigList.clear();
    // This request is answered here; it is no longer the pending one, so no later failure answers it again.
    if (_playEvent == playEvent) {
        _playEvent.reset();
        _loadFailAc = nullptr;
    }
    _curRewardId.clear();
    Log("###广告加载失败:" + placeId);
    if (loadFailAc) loadFailAc();
}

// Empty before the first initialisation, and again when a fallback dropped the failed network
// without picking another.
std::optional<std::string> CorvaleMultiAdRuntime::GetCurrentAdPlatformName() const
{
    if (!_currentAdsConfig) return std::nullopt;
    return _currentAdsConfig->AdName;
}

} // namespace Halvek
