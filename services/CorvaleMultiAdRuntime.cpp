/*
 * Settles which user id a player runs under, performs the publisher login when no earlier one is
 * recorded, and starts the anti-addiction kit with that id. The login is a coroutine that turns
 * the SDK's callbacks into awaits and checks after each one that the runtime, SDK and settings
 * still exist. The kit's later answers arrive through a separate static handler, which sets the
 * flag that opens the ad side and forwards the code to the caller. The SDK pointer and the
 * credentials are shared by the whole process, so they must be installed before the login starts.
 */
#include "services/CorvaleMultiAdRuntime.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PublisherSdk.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace Halvek {

using Corvale::Framework::Runtime::CoreMain;
using Corvale::Framework::Runtime::SettingComponent;
using Engine::PublisherSdk;

namespace {

// Not owned here. It can be replaced or cleared while a login is suspended, so it is tested again
// after an await and inside the kit's callbacks.
PublisherSdk* g_sdk = nullptr;
std::string g_clientId;
std::string g_clientToken;

constexpr const char* kLogPrefix = "[广告]： ";
// Holds a generated GUID at first; a successful profile fetch overwrites it with the account's
// openid.
constexpr const char* kUserIdKey = "useID";
// Reads as 0 until a profile has been fetched, then 1, which lets later calls skip the login.
constexpr const char* kLoggedInKey = "isTapLogined";

bool IsBlank(const std::string& text)
{
    // An empty text counts as blank too. The unsigned char parameter matters, since isspace is
    // undefined for negative char values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Enough of the openid to tell two accounts apart in a log, never the whole of it.
std::string MaskedOpenId(const std::string& openid)
{
    // Counted in bytes: "abcdefgh" logs as "abcd…", while an id of four bytes or fewer logs as "…"
    // alone, because its prefix would reveal all of it.
    constexpr std::size_t kShown = 4;
    return (openid.size() > kShown ? openid.substr(0, kShown) : std::string()) + "…";
}

// The SDK answers through callbacks on the main thread; these turn one answer into an await.
Engine::Task<PublisherSdk::LoginResult> AwaitLogin(PublisherSdk& sdk)
{
    // Shared between this frame and the callback, so an answer that arrives after the wait was
    // cancelled still writes to live memory.
    auto answer = std::make_shared<std::optional<PublisherSdk::LoginResult>>();
    sdk.Login([answer](PublisherSdk::LoginResult result) { *answer = std::move(result); });
    // The predicate looks through a plain pointer: the frame's own handle keeps the answer alive, and
    // GCC 12 destroys the captures of an awaited temporary once too often.
    const auto* pending = answer.get();
    co_await Engine::WaitUntil([pending] { return pending->has_value(); });
    co_return std::move(**answer);
}

struct ProfileAnswer {
    std::optional<PublisherSdk::Profile> profile;
    std::string error;
};

Engine::Task<ProfileAnswer> AwaitProfile(PublisherSdk& sdk)
{
    // Two levels of optional: the outer one is empty until the SDK answers, the inner one is empty
    // when the answer carries no profile.
    auto answer = std::make_shared<std::optional<ProfileAnswer>>();
    sdk.FetchProfile([answer](std::optional<PublisherSdk::Profile> profile, std::string error) {
        *answer = ProfileAnswer{std::move(profile), std::move(error)};
    });
    const auto* pending = answer.get();
    co_await Engine::WaitUntil([pending] { return pending->has_value(); });
    co_return std::move(**answer);
}

// After an await the runtime, the SDK or the setting service may have gone (shut-down): the routine
// then stops quietly rather than touching what is gone.
bool StillThere(const Engine::Ref<CorvaleMultiAdRuntime>& self)
{
    if (self && g_sdk && CoreMain::Setting) return true;
    Engine::Log::Warning("publisher login abandoned: the runtime, the publisher SDK or the setting service went away");
    return false;
}

} // namespace

// Copies the credentials, so a later SetCredentials does not change an instance that already
// exists.
CorvaleMultiAdRuntime::CorvaleMultiAdRuntime() : ClientId(g_clientId), ClientToken(g_clientToken) {}

void CorvaleMultiAdRuntime::SetPublisherSdk(PublisherSdk* sdk)
{
    g_sdk = sdk;
}
PublisherSdk* CorvaleMultiAdRuntime::GetPublisherSdk()
{
    return g_sdk;
}

void CorvaleMultiAdRuntime::SetCredentials(std::string clientId, std::string clientToken)
{
    g_clientId = std::move(clientId);
    g_clientToken = std::move(clientToken);
}

std::string CorvaleMultiAdRuntime::UserID()
{
    return CoreMain::Setting ? CoreMain::Setting->GetString(kUserIdKey) : std::string();
}

void CorvaleMultiAdRuntime::Log(const std::string& message, Engine::LogLevel level)
{
    Engine::Log::Write(level, kLogPrefix + message);
}

Engine::Task<std::string> CorvaleMultiAdRuntime::PublisherLogIn(std::string antiUserId, LoginCallback loginCb, bool skipTapLogin,
                                                                bool showConnect)
{
    // The shipped game installs both before the begin page opens; without them nothing can be settled.
    if (!g_sdk) {
        Engine::Log::Warning("publisher login skipped: no publisher SDK is installed");
        co_return std::string();
    }
    if (!CoreMain::Setting) {
        Engine::Log::Warning("publisher login skipped: the setting service (CoreMain.Setting) is not running");
        co_return std::string();
    }
    const Engine::Ref<CorvaleMultiAdRuntime> self(this);

    // An id passed by the caller wins over the stored one and is not itself saved. Only when both
    // are empty is a GUID made, and it is saved at once so that the next call finds the same id.
    std::string uID = antiUserId.empty() ? UserID() : antiUserId;
    if (uID.empty()) {
        uID = Engine::DeviceId::NewGuid();
        CoreMain::Setting->SetString(kUserIdKey, uID);
        CoreMain::Setting->Save();
    }

    std::string userIdentifier;
    bool isTapUser = false;
    if (skipTapLogin) {
        userIdentifier = uID;
    } else {
        const int loggedIn = CoreMain::Setting->GetInt(kLoggedInKey, 0);
        Log("Publisher 登录记录：" + std::to_string(loggedIn));
        if (loggedIn != 0) userIdentifier = uID;
    }

    // Still empty only when the login is wanted and none is recorded. A first run goes through
    // here and stores the openid with the flag 1; the next run with no antiUserId reads that
    // openid as uID and skips the block.
    if (userIdentifier.empty()) {
        if (g_sdk->RequiresClientId() && IsBlank(ClientId)) {
            Engine::Log::Error("Tap Client ID 为空");
            co_return std::string();
        }
        g_sdk->InitLogin(ClientId);
        Log("Publisher 开始登录");
        std::optional<PublisherSdk::LoginResult> login;
        std::string breakdown;
        try {
            // Cancellation is caught ahead of the general handler and rethrown, so it ends the
            // coroutine instead of being reported to loginCb as a failed login.
            login = co_await AwaitLogin(*g_sdk);
        } catch (const Engine::TaskCanceled&) {
            throw;
        } catch (const std::exception& e) {
            breakdown = e.what();
        }
        if (!StillThere(self)) co_return std::string();
        if (!login) {
            // Not one of the SDK's own failures: the player would wait on a login that never reports.
            Log("Publisher 登录出错：" + breakdown, Engine::LogLevel::Error);
            if (loginCb) loginCb(kLoginFailed, "登录失败");
            co_return std::string();
        }
        if (login->ok) {
            Log("Publisher 登录成功");
        } else {
            Log("encounter exception:" + std::to_string(login->code) + " message:" + login->message);
            if (login->code == PublisherSdk::kLoginCancelled) {
                Log("登录取消");
                // A cancelled login goes on under the local id. The logged-in flag stays 0, so a
                // later call can offer the login again.
                userIdentifier = uID;
            }
        }

        // Reached with an empty id after a success and also after a failure other than
        // cancellation; the profile answer then decides.
        if (userIdentifier.empty()) {
            ProfileAnswer answer = co_await AwaitProfile(*g_sdk);
            if (!StillThere(self)) co_return std::string();
            if (!answer.profile || answer.profile->openid.empty()) {
                // Without an identifier the kit cannot start; the begin page must hear of it, or the
                // player waits on a login that never ends.
                Log("Publisher 获取账号信息失败：" + (answer.profile ? std::string("empty openid") : answer.error),
                    Engine::LogLevel::Error);
                if (loginCb) loginCb(kProfileFailed, "获取账号信息失败");
                co_return std::string();
            }
            const std::string& openid = answer.profile->openid;
            Log("Publisher 登录成功 profile: " + MaskedOpenId(openid));
            userIdentifier = openid;
            CoreMain::Setting->SetString(kUserIdKey, openid);
            CoreMain::Setting->SetInt(kLoggedInKey, 1);
            CoreMain::Setting->Save();
            isTapUser = true;
        }
    }

    LoginCallback handler = std::move(loginCb);
    if (showConnect) {
        // The caller hears the code first, then the connect part starts. The id and token are
        // captured by value because the callback can run after this coroutine has finished, and
        // g_sdk is read afresh because loginCb may have changed it.
        handler = [loginCb = std::move(handler), id = ClientId, token = ClientToken](int code, const std::string& message) {
            if (loginCb) loginCb(code, message);
            if (PublisherSdk* sdk = g_sdk) {
                sdk->InitCore(id);
                sdk->InitConnect(id, token);
            }
        };
    }

    const PublisherSdk::AntiAddictionConfig config{ClientId, !skipTapLogin, false};
    // The result callback is registered before the kit is started, so no result can come without a
    // handler.
    g_sdk->InitAntiAddiction(
        config, [self, id = ClientId, token = ClientToken, handler = std::move(handler)](int code, std::string message) {
            OnKitResult(self, id, token, code, message, handler);
        });
    g_sdk->StartAntiAddiction(userIdentifier, isTapUser);
    co_return userIdentifier;
}

void CorvaleMultiAdRuntime::OnKitResult(Engine::Ref<CorvaleMultiAdRuntime> self, const std::string& clientId,
                                        const std::string& clientToken, int code, const std::string& message,
                                        const LoginCallback& loginCb)
{
    Log("code: " + std::to_string(code) + " error Message: " + message);
    // Does nothing when the runtime is already gone; the code is still forwarded.
    const auto unlock = [&self] {
        if (CorvaleMultiAdRuntime* runtime = self.Get()) runtime->_tapLogined = true;
    };
    switch (code) {
    case 500:
        if (g_sdk) g_sdk->ReportEntered();
        // Unlocking comes before loginCb, so a callback that starts the ads at once finds
        // TapLogined already true.
        unlock();
        if (loginCb) loginCb(code, message);
        break;
    case 1050:
    case 1095:
        unlock();
        if (g_sdk) g_sdk->ReportEntered();
        if (loginCb) loginCb(code, message);
        if (g_sdk) g_sdk->InitConnect(clientId, clientToken); // loginCb may have changed the SDK
        break;
    // Other codes are only passed on and leave the ad lock as it was.
    default:
        if (loginCb) loginCb(code, message);
        break;
    }
}

} // namespace Halvek
