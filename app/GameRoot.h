#pragma once

#include "engine/core/Object.h"
#include "engine/platform/QuitRequest.h"
#include "engine/settings/Settings.h"

#include <filesystem>
#include <memory>

namespace Engine {
class AdSimulator;
class Analytics;
class App;
class Clipboard;
class GameObject;
class HttpClient;
class PublisherSdk;
class SmtpClient;
class UrlOpener;
class WorkerPool;
} // namespace Engine

namespace Halvek::Config {
class CorvaleVersionRuntime;
}

namespace Corvale::Framework::Runtime {
class FrameworkHost;
}

namespace Halvek {

class ChallengeScreens;
class JourneyEvents;
class OnlineMail;
class WheelGuideScreens;
class GamePlatform;
class GameUIChannel;

// The composition root of the game: builds the framework and the real services in one place, in order,
// and installs them before the first frame. The executable and the end-to-end tests start the game
// through it; nothing else installs the real services. Destroying it uninstalls them and tears the
// framework down.
class GameRoot {
public:
    // The tip of the first save or preference write of a run that failed; {0} is the system's reason.
    static constexpr const char* kWriteFailedTip = "进度无法保存（{0}），本次游戏的进度将不会保留";

    // contentDir: the content pack; dataDir: the app's private files (saves, preferences, log); settings:
    // the local settings (hosts, accounts, keys) the launcher read, which the services built here take
    // their addresses and accounts from; headless: no window, so web pages are recorded instead of
    // handed to the browser (tests start it headless).
    GameRoot(Engine::App& app, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
             Engine::Settings settings = {}, bool headless = true);
    ~GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    // True once the game entry has read the three saves.
    bool SavesRead() const { return savesRead_; }
    // Set once game code asked to quit (the minors' limit); the frame loop ends on it.
    bool QuitRequested() const { return quit_.Requested(); }
    // The window gained or lost the focus; ignored until the game entry has read the three saves.
    void OnApplicationFocus(bool focus);

    Corvale::Framework::Runtime::FrameworkHost& Framework() { return *framework_; }
    const Engine::Settings& LocalSettings() const { return settings_; }
    Engine::UrlOpener& Urls() { return *urls_; }
    Engine::PublisherSdk& Publisher() { return *publisher_; }
    // The desktop's ad networks: scripted by tests, drawn over the game while an ad plays.
    Engine::AdSimulator& Ads() { return *ads_; }
    // The workers of the HTTP requests and the ad networks: a test waits for them, not for frames.
    Engine::WorkerPool& Workers() { return *workers_; }
    // The HTTP client of the game's services (a test trusts its own certificate authority here).
    Engine::HttpClient& Http() { return *http_; }
    // The clipboard of the contact page (a headless game only records what it was given).
    Engine::Clipboard& GetClipboard() { return *clipboard_; }

private:
    void InstallAds(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);
    void UninstallAds();
    // Shows the run's first failed write as a tip once the tip panel is there to show it.
    void TellWriteFailure();

    Engine::Settings settings_;
    Engine::QuitRequest quit_;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> framework_;
    std::unique_ptr<GameUIChannel> ui_;
    std::unique_ptr<ChallengeScreens> combat_;
    std::unique_ptr<JourneyEvents> journey_;
    std::unique_ptr<WheelGuideScreens> wheelGuide_;
    std::unique_ptr<GamePlatform> platform_;
    // The front door's services: browser, publisher SDK, and the version check over HTTP.
    std::unique_ptr<Engine::UrlOpener> urls_;
    std::unique_ptr<Engine::Clipboard> clipboard_;
    std::unique_ptr<Engine::PublisherSdk> publisher_;
    std::unique_ptr<Engine::WorkerPool> workers_;
    std::unique_ptr<Engine::HttpClient> http_;
    std::unique_ptr<Engine::SmtpClient> smtp_;
    std::unique_ptr<Config::CorvaleVersionRuntime> version_;
    // The online service's mail, started once the game is up.
    std::unique_ptr<OnlineMail> onlineMail_;
    // Rewarded ads over the simulated networks, and the analytics written to the data folder.
    std::unique_ptr<Engine::AdSimulator> ads_;
    std::unique_ptr<Engine::Analytics> analytics_;
    Engine::App& app_;
    int adsHook_ = 0;
    int adsOverlay_ = 0;
    int writeFailureHook_ = 0;
    Engine::Ref<Engine::GameObject> title_;
    bool savesRead_ = false;
};

} // namespace Halvek
