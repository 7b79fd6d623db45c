/*
 * Answers login, profile and anti-addiction calls from scripted items, a setting and a local
 * account id. Login, FetchProfile and StartAntiAddiction settle their answer during the call and
 * post it to the MainThreadQueue, so the callback runs later and not inside the call.
 * InitAntiAddiction has to come before StartAntiAddiction, because it stores the callback that
 * receives the code. The store and forum pages go through UrlOpener.
 */
#include "engine/platform/PublisherSdk.h"

#include "engine/core/Log.h"

#include <utility>

namespace Engine {

namespace {

bool KnownCode(long code)
{
    return code == 500 || code == 1001 || code == 1030 || code == 1050 || code == 1095 || code == 9002;
}

} // namespace

PublisherSdk::PublisherSdk(MainThreadQueue& queue, const Settings& settings, UrlOpener& urls, std::string accountId)
    : queue_(queue), settings_(settings), urls_(urls), accountId_(std::move(accountId))
{
    // Read once here, so a later change of the setting does not reach this object.
    const long code = settings_.GetInt("publisher.antiAddictionCode", 500);
    if (KnownCode(code)) {
        configuredCode_ = static_cast<int>(code);
    } else {
        Log::Warning("setting publisher.antiAddictionCode is not one of 500, 1001, 1030, 1050, 1095, 9002; using 500");
    }
}

std::string PublisherSdk::MessageFor(int code)
{
    switch (code) {
    case 500: return "已通过防沉迷检查";
    case 1001: return "已退出登录，请重新登录";
    case 1030: return "当前时段无法进行游戏";
    case 1050: return "可以进行游戏";
    case 1095: return "未成年人可游戏时段";
    case 9002: return "未实名认证";
    // Reachable through ScriptAntiAddictionCodes, whose codes are not checked against KnownCode.
    default: return "未知结果";
    }
}

void PublisherSdk::InitLogin(const std::string& clientId)
{
    (void)clientId;
    ++counts_.loginInit;
}

void PublisherSdk::Login(LoginCallback done)
{
    ++counts_.login;
    LoginResult result;
    if (!scriptedLogins_.empty()) {
        result = std::move(scriptedLogins_.front());
        scriptedLogins_.pop_front();
    }
    // The lambda owns the callback and the result and does not capture this, so it does not depend
    // on the SDK object when it runs. It is mutable so that the result can be moved out.
    queue_.Post([done = std::move(done), result = std::move(result)]() mutable {
        if (done) done(std::move(result));
    });
}

void PublisherSdk::FetchProfile(ProfileCallback done)
{
    ++counts_.profile;
    std::optional<Profile> profile;
    std::string error;
    // A scripted error wins even when there is an account id. On success the error text stays
    // empty.
    if (!scriptedProfileErrors_.empty()) {
        error = std::move(scriptedProfileErrors_.front());
        scriptedProfileErrors_.pop_front();
    } else if (accountId_.empty()) {
        error = "no local account id";
    } else {
        profile = Profile{accountId_};
    }
    queue_.Post([done = std::move(done), profile = std::move(profile), error = std::move(error)]() mutable {
        if (done) done(std::move(profile), std::move(error));
    });
}

void PublisherSdk::InitAntiAddiction(const AntiAddictionConfig& config, ResultCallback onResult)
{
    ++counts_.kitInit;
    lastConfig_ = config;
    onResult_ = std::move(onResult);
}

// Scripted codes go first. With 1001 configured and nothing scripted, successive starts answer
// 1001, 500, 500. A scripted first start uses up the first attempt too, so the configured 1001
// then answers 500 from the next unscripted start on.
int PublisherSdk::NextCode()
{
    if (!scriptedCodes_.empty()) {
        const int code = scriptedCodes_.front();
        scriptedCodes_.pop_front();
        return code;
    }
    // 1001 stands for "logged out, log in again": the second attempt goes through.
    if (configuredCode_ == 1001 && !firstStartup_) return 500;
    return configuredCode_;
}

void PublisherSdk::StartAntiAddiction(const std::string& userId, bool isPublisherUser)
{
    ++counts_.kitStartup;
    lastUser_ = userId;
    lastPublisherUser_ = isPublisherUser;
    // NextCode reads firstStartup_, so the flag may only be cleared after this call. A start
    // without a callback still consumes a scripted code and the first attempt.
    const int code = NextCode();
    firstStartup_ = false;
    if (!onResult_) {
        Log::Warning("publisher kit started before it was initialised; no result delivered");
        return;
    }
    // The callback is copied into the task, so a later InitAntiAddiction does not redirect a
    // result already on its way.
    queue_.Post([callback = onResult_, code] { callback(code, MessageFor(code)); });
}

void PublisherSdk::ReportEntered()
{
    ++counts_.entered;
}

void PublisherSdk::InitCore(const std::string& clientId)
{
    (void)clientId;
    ++counts_.coreInit;
}

void PublisherSdk::InitConnect(const std::string& clientId, const std::string& clientToken)
{
    (void)clientId;
    (void)clientToken;
    ++counts_.connectInit;
}

bool PublisherSdk::UpdateInApp(const std::string& storeId)
{
    (void)storeId;
    ++counts_.updateInApp;
    return OpenStorePage();
}

bool PublisherSdk::OpenStorePage()
{
    auto url = settings_.Require("publisher.storeUrl", "the store page");
    // Without a configured address nothing is opened. With one, the result is UrlOpener's, so a
    // setting that is not an http or https address also gives false.
    return url && urls_.Open(*url);
}

bool PublisherSdk::OpenForumPage()
{
    auto url = settings_.Require("publisher.forumUrl", "the forum page");
    return url && urls_.Open(*url);
}

} // namespace Engine
