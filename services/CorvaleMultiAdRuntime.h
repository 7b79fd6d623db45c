#pragma once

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

    // The publisher SDK the bridge talks to; the composition root installs the platform's.
    static void SetPublisherSdk(Engine::PublisherSdk* sdk);
    static Engine::PublisherSdk* GetPublisherSdk();
    // The client id and token from the local settings; the instance takes them when it is made.
    static void SetCredentials(std::string clientId, std::string clientToken);

    // The preference "useID"; "" when unset.
    static std::string UserID();

    // Settles the user id, logs in when needed and starts the anti-addiction kit; every result of the
    // kit reaches loginCb on the main thread. Returns the user id handed to the kit, or "" when the
    // routine stopped before starting it.
    Engine::Task<std::string> PublisherLogIn(std::string antiUserId, LoginCallback loginCb, bool skipTapLogin,
                                             bool showConnect);

    // Set once the kit let the player in; the ad side refuses to start before.
    bool TapLogined() const { return _tapLogined; }

    std::string ClientId;
    std::string ClientToken;

private:
    bool _tapLogined = false;
};

} // namespace Halvek
