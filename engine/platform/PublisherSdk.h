#pragma once

#include "engine/platform/UrlOpener.h"
#include "engine/settings/Settings.h"
#include "engine/thread/MainThreadQueue.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

// The publisher platform's SDK on the desktop: login, profile, the anti-addiction kit, the module
// initialisations, "is the publisher app installed" and the store and forum pages.
//
// The real-name check is stood in by a result code alone: no name, ID number or phone number is ever
// asked for or kept. The code comes from the setting publisher.antiAddictionCode (500 by default;
// 1095, 9002, or 1001, which answers 1001 once and then 500) and tests script a queue of codes.
// Every result reaches the caller on the main thread at the next MainThreadQueue::Drain(), like the
// SDK's own callbacks. The client id and token are never logged; the token is never kept, and the
// client id only as the game id of the kit's last configuration.
class PublisherSdk {
public:
    static constexpr int kLoginCancelled = 80002;

    struct LoginResult {
        bool ok = true;
        int code = 0; // the SDK's failure code when !ok (kLoginCancelled: the player cancelled)
        std::string message;
    };
    struct Profile {
        std::string openid;
    };
    struct AntiAddictionConfig {
        std::string gameId;
        bool usePublisherLogin = true;
        bool showSwitchAccount = false;
    };
    using LoginCallback = std::function<void(LoginResult)>;
    // Nothing and an error text when the profile cannot be fetched.
    using ProfileCallback = std::function<void(std::optional<Profile>, std::string error)>;
    using ResultCallback = std::function<void(int code, std::string message)>;

    struct Counts {
        int loginInit = 0, login = 0, profile = 0, kitInit = 0, kitStartup = 0, entered = 0;
        int coreInit = 0, connectInit = 0, updateInApp = 0;
    };

    // accountId: the stable local id the stand-in account answers with (the device id).
    PublisherSdk(MainThreadQueue& queue, const Settings& settings, UrlOpener& urls, std::string accountId);

    // Login module.
    void InitLogin(const std::string& clientId);
    void Login(LoginCallback done);
    void FetchProfile(ProfileCallback done);

    // Anti-addiction kit: Startup answers one code through the callback given to Init.
    void InitAntiAddiction(const AntiAddictionConfig& config, ResultCallback onResult);
    void StartAntiAddiction(const std::string& userId, bool isPublisherUser);
    void ReportEntered();

    void InitCore(const std::string& clientId);
    void InitConnect(const std::string& clientId, const std::string& clientToken);

    // A real SDK refuses to work without the platform's client id; the desktop stand-in needs none.
    bool RequiresClientId() const { return requiresClientId_; }

    bool IsAppInstalled() const { return false; }
    // The app is never installed on the desktop, so updating goes to the store page.
    bool UpdateInApp(const std::string& storeId);
    // False (and a "not configured" message) when the page's setting is empty.
    bool OpenStorePage();
    bool OpenForumPage();

    // Scripting for tests: each queued item is used once, then the defaults apply again.
    void ScriptLogin(LoginResult result) { scriptedLogins_.push_back(std::move(result)); }
    void ScriptProfileFailure(std::string error) { scriptedProfileErrors_.push_back(std::move(error)); }
    void ScriptAntiAddictionCodes(std::initializer_list<int> codes) { scriptedCodes_.insert(scriptedCodes_.end(), codes); }
    // Tests stand in for an SDK that needs a client id.
    void SetRequiresClientId(bool required) { requiresClientId_ = required; }

    const Counts& GetCounts() const { return counts_; }
    int EnteredCount() const { return counts_.entered; }
    // The user id and flag of the last kit start-up (tests check what the bridge handed over).
    const std::string& LastStartupUser() const { return lastUser_; }
    bool LastStartupWasPublisherUser() const { return lastPublisherUser_; }
    // The configuration of the last kit initialisation.
    const AntiAddictionConfig& LastConfig() const { return lastConfig_; }

    static std::string MessageFor(int code);

private:
    int NextCode();

    MainThreadQueue& queue_;
    const Settings& settings_;
    UrlOpener& urls_;
    std::string accountId_;
    int configuredCode_ = 500;
    bool firstStartup_ = true;
    bool requiresClientId_ = false;
    AntiAddictionConfig lastConfig_;
    ResultCallback onResult_;
    std::deque<LoginResult> scriptedLogins_;
    std::deque<std::string> scriptedProfileErrors_;
    std::deque<int> scriptedCodes_;
    Counts counts_;
    std::string lastUser_;
    bool lastPublisherUser_ = false;
};

} // namespace Engine
