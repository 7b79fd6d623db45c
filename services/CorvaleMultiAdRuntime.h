#pragma once

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "framework/singleton/MonoSingleton.h"

#include <functional>
#include <string>

namespace Engine {
class PublisherSdk;
class Settings;
} // namespace Engine

namespace Halvek {

// The multi-network ad runtime, one per process. This side of it is the bridge to the publisher
// platform: it settles the user identifier, runs the publisher login when needed, starts the
// anti-addiction kit with that identifier and hands every result code of the kit to the caller. Codes
// that let the player in (500, 1050, 1095) also unlock the ads.
//
// The client id and token come from the local settings (publisher.clientId, publisher.clientToken),
// never from the repository, and are never logged.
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
    Engine::Task<std::string> PublisherLogIn(std::string antiUserId, LoginCallback loginCb, bool skipTapLogin,
                                             bool showConnect);

    // Set once the kit let the player in; the ad side refuses to start before.
    bool TapLogined() const { return _tapLogined; }

    // The runtime's log: a line with the runtime's prefix.
    static void Log(const std::string& message, Engine::LogLevel level = Engine::LogLevel::Info);

    std::string ClientId;
    std::string ClientToken;

private:
    // The kit's result handler. It holds the runtime by handle: the kit may answer after the runtime's
    // object is gone, and the code still reaches loginCb.
    static void OnKitResult(Engine::Ref<CorvaleMultiAdRuntime> self, const std::string& clientId,
                            const std::string& clientToken, int code, const std::string& message,
                            const LoginCallback& loginCb);

    bool _tapLogined = false;
};

} // namespace Halvek
