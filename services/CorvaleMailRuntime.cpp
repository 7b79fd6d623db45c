/*
 * Finds a server for the online service and carries the requests to it. Init fetches the server
 * list and takes the first permitted candidate that answers the channel query, which sets
 * serverURL and m_ChannelInfo; requests started meanwhile wait for _initRunning to clear. After
 * that a call builds a path and a body, SendToServer puts serverURL in front, Transfer turns any
 * failure into an empty Reply, and the body is read into a record. Public queries are bound to the
 * game object, so they end with it.
 */
#include "services/CorvaleMailRuntime.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "framework/build/BuildConfiguration.h"

#include <openssl/evp.h>

#include <charconv>
#include <memory>

namespace CorvaleMail::Runtime {

namespace {

// One client pointer is shared by all runtimes and is null until SetHttpClient is called. The
// function-local static exists from its first use, so the order in which source files are
// initialized does not matter.
Engine::HttpClient*& HttpStore()
{
    static Engine::HttpClient* http = nullptr;
    return http;
}

ServerInfo& DefaultServerInfo()
{
    static ServerInfo info;
    return info;
}

const char* MethodName(Engine::HttpMethod method)
{
    switch (method) {
    case Engine::HttpMethod::Get: return "GET";
    case Engine::HttpMethod::Post: return "POST";
    case Engine::HttpMethod::Put: return "PUT";
    }
    return "?";
}

// The server's clock is taken from the reply's Date header, which has whole seconds. The result is
// empty when the header is missing or unreadable, and callers decide whether that spoils the
// reply.
std::optional<Data::DateTime> ServerTimeOf(const Engine::HttpResponse& response)
{
    const std::optional<std::int64_t> seconds = response.DateUnixSeconds();
    if (!seconds) return std::nullopt;
    return Data::DateTime{std::chrono::seconds{*seconds}};
}

} // namespace

// Trailing slashes are stripped first, so "host" and "host//" give the same address. An empty
// host, or one made of slashes only, gives an empty string instead of a bare path.
std::string CorvaleMailRuntime::MakeServerListUrl(std::string_view host)
{
    std::string url(host);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url.empty() ? std::string() : url + kServerListPath;
}

// The client is not owned here. Each Transfer looks the pointer up when it starts, so setting null
// makes later requests fail with an empty Reply.
void CorvaleMailRuntime::SetHttpClient(Engine::HttpClient* http)
{
    HttpStore() = http;
}

Engine::HttpClient* CorvaleMailRuntime::Http()
{
    return HttpStore();
}

// Affects only runtimes constructed afterwards, because the constructor copies the value into
// ServerConfig.
void CorvaleMailRuntime::SetDefaultServerInfo(ServerInfo info)
{
    DefaultServerInfo() = std::move(info);
}

CorvaleMailRuntime::CorvaleMailRuntime()
    : ServerConfig(DefaultServerInfo()), appVersion(CorvaleBuild::Runtime::BuildConfiguration::Instance().VersionCode())
{
}

template <class T>
Engine::Task<T> CorvaleMailRuntime::Bound(Engine::Task<T> task)
{
    // A task that outlives the client would read a destroyed object: it ends with its owner.
    return std::move(task).BindTo(Engine::Ref<Engine::Object>(GetGameObject()));
}

// Decides whether a server from the list may be used: https for any host, plain http only for a
// loopback host. Text that does not parse as a URL is refused.
bool CorvaleMailRuntime::AllowedBase(std::string_view base)
{
    const std::optional<Engine::UrlParts> url = Engine::ParseUrl(base);
    if (!url) return false;
    return url->scheme == "https" || (url->scheme == "http" && Engine::IsLoopbackHost(url->host));
}

void CorvaleMailRuntime::ReportNoServer()
{
    // One line per object is enough: the mail poll would otherwise repeat it on every round.
    if (_noServerReported) return;
    _noServerReported = true;
    if (ServerConfig.ServerOssUrl.empty()) {
        Engine::Log::Info(std::string("the online service is not configured (setting ") + kHostSetting + " is empty)");
    } else {
        Engine::Log::Info("the online service has no server yet: its requests fail until Init chooses one");
    }
}

// --- transport

Engine::Task<Engine::HttpResponse> CorvaleMailRuntime::Exchange(Engine::HttpClient& http, Engine::HttpRequest request)
{
    // Bridges the client's callback to a coroutine: the callback fills this record, and the
    // coroutine waits until done is set.
    struct Pending {
        bool done = false;
        Engine::HttpResponse response;
    };
    // Shared with the callback because the coroutine may be cancelled while the request is still
    // out. The callback's copy then keeps the record alive for the late answer.
    auto pending = std::make_shared<Pending>();
    http.Send(std::move(request), [pending](Engine::HttpResponse response) {
        pending->response = std::move(response);
        // Set last, so whoever sees the flag finds the response already in place.
        pending->done = true;
    });
    // A plain pointer is enough for the wait, as the local shared pointer lives in this
    // coroutine's frame for as long as the wait does.
    Pending* state = pending.get();
    auto arrived = Engine::WaitUntil([state] { return state->done; });
    co_await arrived;
    co_return std::move(pending->response);
}

// Sends one request and returns a reply only for a successful status. A missing client, a
// transport error and an HTTP error all end as an empty Reply, with the reason in the log; the
// parameter what serves the log alone.
Engine::Task<CorvaleMailRuntime::Reply> CorvaleMailRuntime::Transfer(Engine::HttpRequest request, std::string what)
{
    // Taken now because the request is moved away before a failure can be logged.
    const std::string method = MethodName(request.method);
    Engine::HttpClient* http = HttpStore();
    if (!http) {
        Engine::Log::Info("http " + method + " -- " + what + "请求失败: no HTTP client");
        co_return std::nullopt;
    }
    auto exchange = Exchange(*http, std::move(request));
    Engine::HttpResponse response = co_await exchange;
    // A transport that worked means that the server answered with a bad status, logged as "HTTP
    // 404" for example. Otherwise the error's name is logged, followed by its message if there is
    // one.
    if (!response.Ok()) {
        const std::string why = response.TransportOk() ? "HTTP " + std::to_string(response.status)
                                                       : std::string(Engine::HttpErrorName(response.error)) +
                (response.errorMessage.empty() ? "" : ": " + response.errorMessage);
        Engine::Log::Info("http " + method + " -- " + what + "请求失败: " + why);
        co_return std::nullopt;
    }
    co_return response;
}

Engine::Task<CorvaleMailRuntime::Reply> CorvaleMailRuntime::SendToServer(Engine::HttpRequest request, std::string path)
{
    // serverURL is empty while Init runs, so a request made in that time waits for the choice
    // instead of failing at once.
    if (_initRunning) {
        auto chosen = Engine::WaitWhile([this] { return _initRunning; });
        co_await chosen;
    }
    if (serverURL.empty()) {
        ReportNoServer();
        co_return std::nullopt;
    }
    // The caller supplies only a path such as "/queryUser". The base is added after the wait, so
    // the request goes to the server that was just chosen.
    request.url = serverURL + request.url;
    request.timeout = requestTimeout;
    auto transfer = Transfer(std::move(request), std::move(path));
    co_return co_await transfer;
}

Engine::Task<CorvaleMailRuntime::Reply> CorvaleMailRuntime::SendHttpJsonData(std::string path, std::string jsonStr)
{
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    // Copied, not moved: the path is needed once more below as the name for the log.
    request.url = path;
    request.body = std::move(jsonStr);
    request.contentType = "application/json";
    return Bound(SendToServer(std::move(request), std::move(path)));
}

template <class R>
std::optional<R> CorvaleMailRuntime::ReadBody(const Reply& reply, std::string_view what)
{
    // Silent, because Transfer has already logged a failed request; only a body that cannot be
    // read adds a line of its own.
    if (!reply || reply->body.empty()) return std::nullopt;
    std::optional<R> record = Data::ReadReply<R>(reply->body);
    if (!record) Engine::Log::Info("http reply of " + std::string(what) + " is not the JSON it should be");
    return record;
}

void CorvaleMailRuntime::HandleCommonResponse(const std::function<void(int)>& cb, const Reply& response)
{
    const std::optional<Data::ServerCommonMailResponse> common = ReadBody<Data::ServerCommonMailResponse>(response, "a request");
    // The callback gets the server's code, or kNoReply when there was no readable answer. An empty
    // callback is allowed.
    if (cb) cb(common ? static_cast<int>(common->Code) : static_cast<int>(kNoReply));
}

// --- the server and the channel

Engine::Task<std::optional<Data::ServerData>> CorvaleMailRuntime::QueryServerInfo()
{
    if (ServerConfig.ServerOssUrl.empty()) {
        ReportNoServer();
        // This function is not a coroutine itself, so an immediate "nothing" has to come from a
        // small one that finishes at once. The value is passed as a parameter because a capture
        // would not outlive the temporary lambda.
        return [](std::optional<Data::ServerData> none) -> Engine::Task<std::optional<Data::ServerData>> {
            co_return none;
        }(std::nullopt);
    }
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = ServerConfig.ServerOssUrl;
    request.timeout = requestTimeout;
    auto read = [](Engine::Task<Reply> transfer) -> Engine::Task<std::optional<Data::ServerData>> {
        const Reply reply = co_await transfer;
        co_return ReadBody<Data::ServerData>(reply, "the server list");
    };
    // Goes through Transfer, not SendToServer: the address is already complete, and SendToServer
    // would wait for _initRunning, which RunInit holds while it awaits this very task.
    return read(Transfer(std::move(request), "the server list"));
}

Engine::Task<std::optional<Data::ChannelInfo>> CorvaleMailRuntime::QueryChannelAt(std::string base, std::string channelName)
{
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = base + "/queryChannelDetail";
    request.body = Data::QueryChannelRequest{std::move(channelName)}.ToJson();
    request.contentType = "application/json";
    request.timeout = requestTimeout;
    // Uses Transfer directly for the same reason as the server list: during Init, SendToServer
    // would wait for a flag that cannot clear until this query ends.
    auto transfer = Transfer(std::move(request), "/queryChannelDetail");
    const Reply reply = co_await transfer;
    const std::optional<Data::QueryChannelResponse> response = ReadBody<Data::QueryChannelResponse>(reply, "/queryChannelDetail");
    if (!response || response->Code != 0) co_return std::nullopt;
    // Replaced only on code 0; other outcomes keep the earlier detail. A reply with code 0 but no
    // channel info clears it and returns nothing, so RunInit moves on to the next candidate.
    m_ChannelInfo = response->ChannelInfo;
    co_return m_ChannelInfo;
}

Engine::Task<std::optional<Data::ChannelInfo>> CorvaleMailRuntime::QueryChannelDetail(std::string channelName)
{
    auto query = [](CorvaleMailRuntime* self, std::string channel) -> Engine::Task<std::optional<Data::ChannelInfo>> {
        // Waiting here is fine because the wait comes before QueryChannelAt, which RunInit calls
        // directly and which must not wait.
        if (self->_initRunning) {
            auto chosen = Engine::WaitWhile([self] { return self->_initRunning; });
            co_await chosen;
        }
        if (self->serverURL.empty()) {
            self->ReportNoServer();
            co_return std::nullopt;
        }
        auto query = self->Bound(self->QueryChannelAt(self->serverURL, std::move(channel)));
        co_return co_await query;
    };
    return Bound(query(this, std::move(channelName)));
}

Engine::Task<std::pair<bool, bool>> CorvaleMailRuntime::Init(std::string channelName)
{
    return Bound(RunInit(std::move(channelName)));
}

// The first value tells whether a server was chosen, the second is the list's IsForceServer. When
// no list could be read the result is {false, true}.
Engine::Task<std::pair<bool, bool>> CorvaleMailRuntime::RunInit(std::string channelName)
{
    // A call made during another run does not share its result: it waits for that run to end and
    // then does one of its own.
    if (_initRunning) {
        auto previous = Engine::WaitWhile([this] { return _initRunning; });
        co_await previous;
    }
    // A run starts again from the list; until it chose a server, no request is sent to a candidate.
    _initRunning = true;
    serverURL.clear();
    auto fetch = Bound(QueryServerInfo());
    const std::optional<Data::ServerData> list = co_await fetch;
    if (!list) {
        // Has to be cleared before returning, here and at the other exits, or requests waiting on
        // it would never go out.
        _initRunning = false;
        co_return std::pair{false, true};
    }
    // The order of the list is the order of preference, and the search stops at the first server
    // that answers with a channel.
    for (const std::string& candidate : list->Urls) {
        if (!AllowedBase(candidate)) {
            Engine::Log::Info("the server list names a server that is not https; it is skipped");
            continue;
        }
        // The channel name is copied for each attempt, since the next candidate may need it again.
        auto query = Bound(QueryChannelAt(candidate, channelName));
        // True only for a reply with code 0 that also carries channel info, so a reachable server
        // that does not know the channel is passed over.
        if (co_await query) {
            serverURL = candidate;
            _initRunning = false;
            co_return std::pair{true, list->IsForceServer};
        }
    }
    _initRunning = false;
    co_return std::pair{false, list->IsForceServer};
}

// Accepts two to four dot-separated numbers: "1.2.3" gives {1, 2, 3}, while "1", "1..2", "1.2b"
// and "1.2.3.4.5" give nothing.
std::optional<std::vector<int>> CorvaleMailRuntime::ParseVersion(std::string_view text)
{
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops quietly at the first character that is not a digit, so "2b" yields 2
        // and is caught only by comparing end with the end of the part. Numbers too large for an
        // int are reported through ec.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        // After a trailing dot, start equals the text's length; substr then gives an empty part,
        // which the check above refuses.
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

// Returns -1, 0 or 1, deciding at the first part that differs; parts after the fourth are not
// looked at.
int CorvaleMailRuntime::CompareVersions(const std::vector<int>& a, const std::vector<int>& b)
{
    for (std::size_t i = 0; i < 4; ++i) {
        // A missing part counts as -1, below an explicit 0. So 1.2 against 1.2.0 compares -1 with
        // 0 at the third part and is the older of the two.
        const int x = i < a.size() ? a[i] : -1;
        const int y = i < b.size() ? b[i] : -1;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Needs the channel detail and two readable versions; without them the answer is no. An equal
// version may enter, but with a minimum of "1.2.0" an application at "1.2" may not, because the
// missing part ranks lower.
bool CorvaleMailRuntime::CanEnterGame() const
{
    if (!m_ChannelInfo) return false;
    const std::optional<std::vector<int>> minimum = ParseVersion(m_ChannelInfo->MinVersionCode);
    const std::optional<std::vector<int>> application = ParseVersion(appVersion);
    if (!minimum || !application) return false;
    return CompareVersions(*application, *minimum) >= 0;
}

// Returns the MD5 digest of the content as 32 lower-case hex digits, a one-way result with nothing
// to decrypt. An empty string means that the digest could not be computed.
std::string CorvaleMailRuntime::Encrypt(std::string_view content)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(content.data(), content.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static const char* const hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3F becomes "3f".
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0xF]);
    }
    return text;
}

// --- activities, ban, goods, gift card, user, server time

Engine::Task<std::optional<std::vector<Data::ActivityData>>> CorvaleMailRuntime::QueryActivitiesInActive()
{
    auto query = [](CorvaleMailRuntime* self) -> Engine::Task<std::optional<std::vector<Data::ActivityData>>> {
        // The request names the channel as the service reported it, so a successful Init or
        // QueryChannelDetail has to come first.
        if (!self->m_ChannelInfo) {
            Engine::Log::Info("the activity query needs the channel detail, which the service has not given yet");
            co_return std::nullopt;
        }
        auto send = self->SendHttpJsonData("/queryActivitiesInActive",
                                           Data::QueryActivitiesInActiveRequest{self->m_ChannelInfo->Channel}.ToJson());
        const Reply reply = co_await send;
        const auto response = ReadBody<Data::QueryActivitiesInActiveResponse>(reply, "/queryActivitiesInActive");
        if (!response || response->errorCode != 0) co_return std::nullopt;
        // A successful reply without a list becomes an empty vector, so that callers can tell "no
        // activities" from a failed query, which gives nothing.
        co_return response->activitiesConfig.value_or(std::vector<Data::ActivityData>{});
    };
    return Bound(query(this));
}

Engine::Task<std::optional<Data::QueryBanInfoResponse>> CorvaleMailRuntime::QueryBanInfo(std::string clientID,
                                                                                         std::string deviceID)
{
    auto query = [](CorvaleMailRuntime* self, std::string body) -> Engine::Task<std::optional<Data::QueryBanInfoResponse>> {
        auto send = self->SendHttpJsonData("/queryBan", std::move(body));
        const Reply reply = co_await send;
        if (!reply) co_return std::nullopt;
        const std::optional<Data::DateTime> serverTime = ServerTimeOf(*reply);
        std::optional<Data::QueryBanInfoResponse> response = ReadBody<Data::QueryBanInfoResponse>(reply, "/queryBan");
        if (!response) co_return std::nullopt;
        // The time is all this record holds, so a reply without a readable date is treated as no
        // answer.
        if (!serverTime) {
            Engine::Log::Info("http reply of /queryBan has no readable Date header");
            co_return std::nullopt;
        }
        response->SetServerNowTime(*serverTime);
        co_return response;
    };
    return Bound(query(this, Data::QueryBanInfo{std::move(clientID), std::move(deviceID)}.ToJson()));
}

Engine::Task<std::optional<std::vector<Data::HaveGoodInfo>>> CorvaleMailRuntime::QueryHaveGoodInfo(std::string clientID)
{
    auto query = [](CorvaleMailRuntime* self, std::string body) -> Engine::Task<std::optional<std::vector<Data::HaveGoodInfo>>> {
        auto send = self->SendHttpJsonData("/queryGood", std::move(body));
        const Reply reply = co_await send;
        if (!reply) co_return std::nullopt;
        const std::optional<Data::DateTime> serverTime = ServerTimeOf(*reply);
        std::optional<Data::QueryHaveGoodResponse> response = ReadBody<Data::QueryHaveGoodResponse>(reply, "/queryGood");
        if (!response) co_return std::nullopt;
        if (!serverTime) {
            Engine::Log::Info("http reply of /queryGood has no readable Date header");
            co_return std::nullopt;
        }
        if (response->ErrorCode != 0) co_return std::nullopt;
        // Every entry gets the same server time, so its start and duration can be judged without
        // the device's clock.
        if (response->Info) {
            for (Data::HaveGoodInfo& good : *response->Info) good.SetServerNowTime(*serverTime);
        }
        // Keeps the latest successful answer; a failed query returns earlier and leaves the
        // previous one. A reply without a list clears it. The caller gets a copy.
        self->_haveGoodInfos = std::move(response->Info);
        co_return self->_haveGoodInfos;
    };
    return Bound(query(this, Data::QueryHaveGood{std::move(clientID)}.ToJson()));
}

Engine::Task<std::optional<Data::UseGiftCardResponse>> CorvaleMailRuntime::UesGiftCard(std::string cardId, std::string accountId,
                                                                                       std::string saveId)
{
    auto use = [](CorvaleMailRuntime* self, std::string card, std::string account,
                  std::string save) -> Engine::Task<std::optional<Data::UseGiftCardResponse>> {
        if (!self->m_ChannelInfo) {
            Engine::Log::Info("the gift card needs the channel detail, which the service has not given yet");
            co_return std::nullopt;
        }
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Post;
        request.url = "/usegift";
        // This request is form-encoded, unlike the JSON ones, which is why it is built by hand and
        // given to SendToServer instead of SendHttpJsonData. EncodeForm receives the raw values.
        request.body = Engine::EncodeForm({{"cardID", card},
                                           {"channel", self->m_ChannelInfo->Channel},
                                           {"version", self->appVersion},
                                           {"accountId", account},
                                           {"saveId", save}});
        request.contentType = "application/x-www-form-urlencoded";
        auto send = self->Bound(self->SendToServer(std::move(request), "/usegift"));
        const Reply reply = co_await send;
        co_return ReadBody<Data::UseGiftCardResponse>(reply, "/usegift");
    };
    return Bound(use(this, std::move(cardId), std::move(accountId), std::move(saveId)));
}

namespace {

// A JSON request whose reply is read as R and handed back as it is.
template <class R>
Engine::Task<std::optional<R>> ReadAs(Engine::Task<CorvaleMailRuntime::Reply> transfer, std::string what)
{
    const CorvaleMailRuntime::Reply reply = co_await transfer;
    // Applies the same rules as ReadBody: a failed request or an empty body gives nothing and adds
    // no log line here.
    if (!reply || reply->body.empty()) co_return std::nullopt;
    std::optional<R> record = Data::ReadReply<R>(reply->body);
    if (!record) Engine::Log::Info("http reply of " + what + " is not the JSON it should be");
    co_return record;
}

} // namespace

Engine::Task<std::optional<Data::ServerCommonMailResponse>> CorvaleMailRuntime::UploadUserData(std::string userId,
                                                                                               std::string userName,
                                                                                               std::string userData)
{
    // The fields are filled by position. Reordering the members of CorvaleUser would still
    // compile, as all three are strings, but would send them under the wrong names.
    const std::string body = Data::CorvaleUser{std::move(userId), std::move(userName), std::move(userData)}.ToJson();
    return Bound(ReadAs<Data::ServerCommonMailResponse>(SendHttpJsonData("/userData", body), "/userData"));
}

Engine::Task<std::optional<Data::UserInfoResponse>> CorvaleMailRuntime::QueryUserInfo(std::string userId)
{
    const std::string body = Data::UserInfoRequest{std::move(userId)}.ToJson();
    return Bound(ReadAs<Data::UserInfoResponse>(SendHttpJsonData("/queryUser", body), "/queryUser"));
}

// Only the Date header matters here; the body is not read, so even an empty one will do. On
// failure the flag is false and the time is DateTime::min(), which must not be used as a real
// time.
Engine::Task<std::pair<bool, Data::DateTime>> CorvaleMailRuntime::QueryServerTime()
{
    auto query = [](Engine::Task<Reply> transfer) -> Engine::Task<std::pair<bool, Data::DateTime>> {
        const Reply reply = co_await transfer;
        if (reply) {
            if (const std::optional<Data::DateTime> serverTime = ServerTimeOf(*reply)) co_return std::pair{true, *serverTime};
            Engine::Log::Info("http reply of /queryServerTime has no readable Date header");
        }
        co_return std::pair{false, Data::DateTime::min()};
    };
    return Bound(query(SendHttpJsonData("/queryServerTime", Data::QueryServerTimeRequest{}.ToJson())));
}

// --- ranks

Engine::Task<std::optional<Data::ServerCommonMailResponse>> CorvaleMailRuntime::UploadRankData(std::string rankId,
                                                                                               std::string userId,
                                                                                               std::int64_t score,
                                                                                               std::string rankData)
{
    // Also filled by position, with the user id landing in Guid: id "7" and score 50 give
    // "userInfo":{"guid":"7","score":50}. The application's version goes along with each rank
    // request.
    const std::string body =
        Data::RankUpload{std::move(rankId), Data::RankInfoMsg{std::move(userId), score}, std::move(rankData), appVersion}
            .ToJson();
    return Bound(ReadAs<Data::ServerCommonMailResponse>(SendHttpJsonData("/rankUpload", body), "/rankUpload"));
}

Engine::Task<std::optional<Data::RankUserResponse>> CorvaleMailRuntime::QueryRankInfo(std::string rankId, int pageIdx,
                                                                                      int pageSize, int preRank)
{
    // Every value is escaped: a rank id is the caller's text, and must stay one path segment.
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    // For rank id "r5", preRank 3, page 1, page size 20 and version "1.2" this gives
    // "/rank/r5/3?__page=1&__pageSize=20&version=1.2". The numbers need no escaping.
    request.url = "/rank/" + Engine::EscapeUrlPart(rankId) + "/" + std::to_string(preRank) +
        "?__page=" + std::to_string(pageIdx) + "&__pageSize=" + std::to_string(pageSize) +
        "&version=" + Engine::EscapeUrlPart(appVersion);
    return Bound(ReadAs<Data::RankUserResponse>(Bound(SendToServer(std::move(request), "/rank")), "/rank"));
}

Engine::Task<std::optional<Data::RankDetailResponse>> CorvaleMailRuntime::QueryRankDetailInfo(std::string rankId,
                                                                                              std::string rankUserId, int preRank)
{
    // preRank is sent as SaveIdx. A value of 0 is left out of the JSON, so the server sees no
    // saveIdx member at all in that case.
    const std::string body = Data::RankDetailRequest{std::move(rankId), std::move(rankUserId), preRank, appVersion}.ToJson();
    return Bound(ReadAs<Data::RankDetailResponse>(SendHttpJsonData("/rankDetail", body), "/rankDetail"));
}

Engine::Task<std::optional<Data::QueryRankRewardsResponse>> CorvaleMailRuntime::QueryRankRewards(std::string rankId)
{
    const std::string body = Data::QueryRankRewardsRequest{std::move(rankId), appVersion}.ToJson();
    // The reply record has no members, so an engaged result says only that a JSON object came
    // back.
    return Bound(ReadAs<Data::QueryRankRewardsResponse>(SendHttpJsonData("/rankConfigReward", body), "/rankConfigReward"));
}

Engine::Task<std::optional<Data::QueryRankStateResponse>> CorvaleMailRuntime::QueryRankState(std::string rankId)
{
    const std::string body = Data::QueryRankStateRequest{std::move(rankId), appVersion}.ToJson();
    // As with the rewards, any JSON object counts as an answer, and an empty or unreadable body
    // gives nothing.
    return Bound(ReadAs<Data::QueryRankStateResponse>(SendHttpJsonData("/rankConfigState", body), "/rankConfigState"));
}

} // namespace CorvaleMail::Runtime
