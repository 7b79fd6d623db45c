#pragma once

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "framework/singleton/MonoSingleton.h"
#include "services/CorvaleMailBoxData.h"
#include "services/CorvaleMailCloudData.h"
#include "services/CorvaleMailData.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace CorvaleMail::Runtime {

// Where the server list lies: a setting, never an address built into the program.
struct ServerInfo {
    std::string ServerOssUrl;
    bool IsForceServer = false; // not read by the client
};

// The client of the maker's online service, one per process. Nothing in the game starts it: a caller
// runs Init with its channel name, which fetches the server list and keeps the first server that
// answers the channel query; the requests then go to that server.
//
// Every operation is a task on the main thread; the transfers run on the HTTP client's workers and
// their answers come back on the main thread. A request has no server until Init chose one: it then
// fails at once (code 6 or none) and the first such failure is logged. Requests started while Init
// runs wait for it and go to the server it chose. Only https addresses are asked (plain http to a
// loopback address is allowed for tests). A reply that failed, was empty or is not the JSON its
// request expects is that request's failure; a reply lacking a readable "Date" header is the failure
// of the requests that read the server's time. Neither addresses nor bodies are logged.
class CorvaleMailRuntime final : public Corvale::Framework::Runtime::MonoSingleton<CorvaleMailRuntime> {
public:
    // Result codes handed to callers.
    static constexpr std::int64_t kSuccess = 0;
    static constexpr std::int64_t kNoReply = 6; // failed, timed out, an error status, empty or unreadable
    static constexpr std::int64_t kUploadFailed = 7;
    static constexpr std::int64_t kDownloadFailed = 8;
    static constexpr std::int64_t kNoFile = 9;

    // The setting naming the service's host (https); the server list is asked at host + kServerListPath.
    static constexpr const char* kHostSetting = "online.host";
    static constexpr const char* kServerListPath = "/CorvaleMail/ServerData.json";
    // host + kServerListPath; "" for an empty host.
    static std::string MakeServerListUrl(std::string_view host);

    // What the instance takes when it is made; the composition root installs them from the settings.
    static void SetHttpClient(Engine::HttpClient* http);
    static void SetDefaultServerInfo(ServerInfo info);

    CorvaleMailRuntime();

    ServerInfo ServerConfig;
    // The chosen server's base address; empty until Init chose one.
    std::string serverURL;
    // Every request's time-out (the JSON requests' 5 seconds; the others have none of their own in the
    // service's protocol, and a request without one could hang).
    std::chrono::milliseconds requestTimeout{5000};
    // The application's version string, sent with the ranks and the gift card; the build's by default.
    std::string appVersion;

    // --- the server and the channel

    // (connected, forceServer): (true, the list's IsForceServer) once a listed server answered the
    // channel query; (false, the list's IsForceServer) when none did; (false, true) without a list.
    Engine::Task<std::pair<bool, bool>> Init(std::string channelName);
    Engine::Task<std::optional<Data::ServerData>> QueryServerInfo();
    // A success also keeps the detail (ChannelInfo()).
    Engine::Task<std::optional<Data::ChannelInfo>> QueryChannelDetail(std::string channelName);
    const std::optional<Data::ChannelInfo>& ChannelInfo() const { return m_ChannelInfo; }
    bool InitRunning() const { return _initRunning; }
    // The version gate: the application's version is at least the channel's MinVersionCode.
    bool CanEnterGame() const;

    // --- activities, ban, goods, gift card, user, server time

    Engine::Task<std::optional<std::vector<Data::ActivityData>>> QueryActivitiesInActive();
    Engine::Task<std::optional<Data::QueryBanInfoResponse>> QueryBanInfo(std::string clientID, std::string deviceID);
    // The goods held (none when the reply holds no list); the last list is kept (HaveGoodInfos()).
    Engine::Task<std::optional<std::vector<Data::HaveGoodInfo>>> QueryHaveGoodInfo(std::string clientID);
    const std::optional<std::vector<Data::HaveGoodInfo>>& HaveGoodInfos() const { return _haveGoodInfos; }
    Engine::Task<std::optional<Data::UseGiftCardResponse>> UesGiftCard(std::string cardId, std::string accountId,
                                                                       std::string saveId);
    Engine::Task<std::optional<Data::ServerCommonMailResponse>> UploadUserData(std::string userId, std::string userName,
                                                                               std::string userData);
    Engine::Task<std::optional<Data::UserInfoResponse>> QueryUserInfo(std::string userId);
    // (true, the server's time) once the server answered with a readable "Date"; (false, the smallest
    // time) otherwise.
    Engine::Task<std::pair<bool, Data::DateTime>> QueryServerTime();

    // --- ranks

    Engine::Task<std::optional<Data::ServerCommonMailResponse>> UploadRankData(std::string rankId, std::string userId,
                                                                               std::int64_t score, std::string rankData);
    Engine::Task<std::optional<Data::RankUserResponse>> QueryRankInfo(std::string rankId, int pageIdx, int pageSize, int preRank);
    Engine::Task<std::optional<Data::RankDetailResponse>> QueryRankDetailInfo(std::string rankId, std::string rankUserId,
                                                                              int preRank);
    Engine::Task<std::optional<Data::QueryRankRewardsResponse>> QueryRankRewards(std::string rankId);
    Engine::Task<std::optional<Data::QueryRankStateResponse>> QueryRankState(std::string rankId);

    // --- mail

    // Starts the mail poll for clientId, replacing the poll running: the mailbox is loaded from
    // "mail.bytes" the first time, the ids in gotRewardIds are marked GotReward, a known mailbox is
    // reported at once, then the server is asked right away and again after each checkDuration seconds
    // of real time. Reports go to update (may be null; it must outlive the poll or be replaced by
    // another CheckMails) and only for the client id of the last CheckMails. Returns at once.
    void CheckMails(std::string clientId, std::string channel, API::IMailUpdate* update = nullptr,
                    std::vector<std::int64_t> gotRewardIds = {});
    // Marks a mail Deleted and writes the store; nothing when the mailbox has no state for the id.
    void DeleteMail(const std::string& clientId, std::int64_t mailId);
    // The running poll stops after its current wait.
    void DisableMailCheck();
    // Developer check: CheckMails for client "123" on channel "android".
    void test();
    // Pause between two polls, in seconds of real time.
    double checkDuration = 300;
    // The clock of that pause: seconds of real time, never the game's scaled time (a game speed of 0
    // must not stop the poll). Tests give their own.
    std::function<double()> mailPollClock;
    // The present time for the mails' expiry, seconds since 1970-01-01 00:00 UTC (the mails' times are
    // UTC). Tests give their own.
    std::function<std::int64_t()> mailNowUtcSeconds;
    // The mailboxes of every client id polled in this process.
    const Data::MailStore& SavedMailData() const { return _savedMailData; }
    // Where the store lies: the private files directory + "/mail.bytes".
    static std::filesystem::path MailStorePath();
    // --- cloud save and SMS verification

    // A file is saved by asking the service for a signed storage address, then a PUT of its bytes there;
    // a load asks for an address, then GETs it. The address must be https (or plain http to loopback)
    // and each transfer has storageTimeout. The result is true only on success, and the callback (when
    // given) hears exactly one of its success or failure reports. A download is handed over as it came:
    // whether it may become a local save is CloudSaveLoader's decision.
    Engine::Task<bool> CloudSaveUpload(std::string clientID, std::string gameID, std::filesystem::path fileName,
                                       std::shared_ptr<API::ICloudSave> saveCb, std::string deviceId);
    Engine::Task<bool> CloudSaveDownload(std::string clientID, std::string gameID, std::shared_ptr<API::ICloudLoad> loadCb,
                                         std::string deviceId);
    Engine::Task<bool> CloudSaveDownloadWithInterval(std::string clientID, std::string gameID,
                                                     std::shared_ptr<API::ICloudLoad> loadCb, std::string deviceId);
    // The load interval the service keeps per client and device. Each returns at once and calls cb once
    // (when given): the query with the reply's ErrorCode (kNoReply without one), the others with a code.
    void GetLoadInterval(std::string clientID, std::string deviceId, std::function<void(Data::CloudLoadIntervalResponse)> cb);
    void ResetLoadInterval(std::string clientID, std::string deviceId, std::function<void(int)> cb);
    void ClearLoadInterval(std::string clientID, std::string deviceId, std::function<void(int)> cb);
    // Developer checks (nothing calls them): this device's id + "1112" as the client, game id "test".
    void Uploadtest();
    void Downloadtest();
    void DownloadtestInterval();
    void GetInterval();
    void ResetInterval();
    void ClearInterval();

    // The SMS signing keys are shared with the service and come from the local settings, never from the
    // program; without them no SMS request is sent. They are never logged.
    static constexpr const char* kSmsRequestKeySetting = "online.smsRequestKey";
    static constexpr const char* kSmsCheckKeySetting = "online.smsCheckKey";
    struct SmsKeys {
        std::string request;
        std::string check;
    };
    static void SetSmsKeys(SmsKeys keys);
    // Asks the service to send a code to the phone, then calls smsCheck->OnSmsRequestDone once. A number
    // that is no mobile number, or missing keys, is reported as a failure without a request.
    void SendVerificationPhoneMessage(std::string phoneNumber, std::shared_ptr<API::ISMSCheck> smsCheck, std::string deviceId);
    // Checks the typed code, then calls smsCheck->OnSmsCheckDone once; a code that is not digits is
    // refused like a bad number.
    void VerificationPhone(std::string phoneNumber, std::string verificationCode, std::shared_ptr<API::ISMSCheck> smsCheck);
    // Upper-case MD5 of "phone=" + phone + "&key=" + key, and of "phone=" + phone + "&code=" + code +
    // "&key=" + key.
    static std::string SmsRequestSign(std::string_view phone, std::string_view key);
    static std::string SmsCheckSign(std::string_view phone, std::string_view code, std::string_view key);
    // A mobile number of either generation of the pattern; a code of 1 to 12 digits.
    static bool ValidPhone(const std::string& phone);
    static bool ValidSmsCode(std::string_view code);

    // Each storage transfer's time-out (the service's protocol gives them none).
    std::chrono::milliseconds storageTimeout{30000};

    // --- shared helpers

    // A finished transfer with a 2xx status; nothing for a failure (already logged).
    using Reply = std::optional<Engine::HttpResponse>;
    // The result code of a request that only reports an outcome: kNoReply for no reply, an empty body
    // or one that is not the common reply; else its Code. cb, when given, is called once with it.
    static void HandleCommonResponse(const std::function<void(int)>& cb, const Reply& response);
    // One transfer on the HTTP client's workers, awaited on the main thread: the response as it came.
    static Engine::Task<Engine::HttpResponse> Exchange(Engine::HttpClient& http, Engine::HttpRequest request);
    // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string Encrypt(std::string_view content);
    // Two to four dot-separated non-negative decimal numbers; nothing otherwise.
    static std::optional<std::vector<int>> ParseVersion(std::string_view text);
    // <0, 0, >0; an absent component counts lower than any present one (1.2 < 1.2.0).
    static int CompareVersions(const std::vector<int>& a, const std::vector<int>& b);

private:
    // The request to serverURL + path, once Init is not running; nothing (logged once) without a server.
    Engine::Task<Reply> SendToServer(Engine::HttpRequest request, std::string path);
    // A JSON POST to serverURL + path.
    Engine::Task<Reply> SendHttpJsonData(std::string path, std::string jsonStr);
    // One transfer; `what` names it in the log (a path, never an address). Static: it may outlive the
    // client once the request that awaited it was dropped.
    static Engine::Task<Reply> Transfer(Engine::HttpRequest request, std::string what);
    Engine::Task<std::optional<Data::ChannelInfo>> QueryChannelAt(std::string base, std::string channelName);
    Engine::Task<std::pair<bool, bool>> RunInit(std::string channelName);
    // The reply parsed as R; nothing for no reply, an empty body or a body R cannot be read from.
    template <class R>
    static std::optional<R> ReadBody(const Reply& reply, std::string_view what);
    template <class T>
    Engine::Task<T> Bound(Engine::Task<T> task);
    // An address the client may ask: https, or plain http to a loopback address.
    static bool AllowedBase(std::string_view base);
    void ReportNoServer();

    std::optional<Data::ChannelInfo> m_ChannelInfo;
    std::optional<std::vector<Data::HaveGoodInfo>> _haveGoodInfos;
    bool _initRunning = false;
    bool _noServerReported = false;

    // mail poll and store
    API::IMailUpdate* _mailUpdate = nullptr;
    Data::MailStore _savedMailData;
    std::string _currentClientId;
    std::string _currentChannel;
    bool _inited = false;
    bool _isEnabled = true;
    // Stands for the cancellation source: a CheckMails moves it on, which ends the wait of the poll before.
    std::uint64_t _pollGeneration = 0;
    Engine::Task<void> RunMailPoll(std::string clientId, std::uint64_t generation);
    Engine::Task<void> CheckNewMails(std::string clientId);
    void InitData();
    void SaveData();
    // SaveData of one mailbox: its check first, then the whole store.
    void SaveMailBox(Data::ClientMailData& box);
    Data::MailCheckContext MailContext() const;
    void ReportMails(const std::string& clientId, const std::shared_ptr<Data::ClientMailData>& box, const char* failure);
    // --- cloud save and SMS verification
    // The HTTP client SetHttpClient installed (null without one).
    static Engine::HttpClient* Http();
    Engine::Task<bool> CloudLoad(std::string path, Data::CloudSaveLoadRequest body, std::shared_ptr<API::ICloudLoad> loadCb);
    Engine::Task<bool> HandleLoadResponse(std::shared_ptr<API::ICloudLoad> loadCb, Reply response);
    Engine::Task<bool> OssPutObject(std::string uri, std::filesystem::path fileName,
                                    std::shared_ptr<API::ICloudSave> cloudSaveCb);
    Engine::Task<bool> OssGetObject(std::string uri, std::shared_ptr<API::ICloudLoad> loadCb);
    Data::CloudSaveLoadRequest CloudRequest(std::string clientID, std::string gameID, std::string deviceId) const;
    // The SMS reply as (isSuccess, code, errMsg).
    static std::tuple<bool, std::int64_t, std::string> SmsOutcome(const Reply& reply, std::string_view what);
};

} // namespace CorvaleMail::Runtime
