#include "app/GameRoot.h"

#include "app/GamePlatform.h"
#include "app/GameUIChannel.h"
#include "app/OnlineMail.h"
#include "challenges/ChallengeScreens.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/StandIn.h"
#include "data/mgr/CorvaleVersionRuntime.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/TapAnalytics.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFile.h"
#include "engine/io/WriteFailureNotice.h"
#include "engine/net/HttpClient.h"
#include "engine/net/SmtpClient.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/thread/WorkerPool.h"
#include "engine/ui/UiSystem.h"
#include "events/graph/EventReplay.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/TipPanel.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/core/Launcher.h"
#include "framework/entry/CenterHotFixComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/utility/RuntimeUtilities.h"
#include "hub/BeginGame.h"
#include "hub/BeginPage.h"
#include "hub/FrontDoorServices.h"
#include "hub/NetworkTime.h"
#include "hub/TalentPanel.h"
#include "hub/WheelGuideScreens.h"
#include "journey/JourneyEvents.h"
#include "services/AdPlatforms.h"
#include "services/CorvaleMailRuntime.h"
#include "services/CorvaleMultiAdRuntime.h"
#include "services/recommend/RecommendComponent.h"
#include "services/report/ReportBugPanel.h"
#include "services/settings/SettingServices.h"

#include <utility>

namespace Halvek {

GameRoot::GameRoot(Engine::App& app, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   Engine::Settings settings, bool headless)
    : settings_(std::move(settings)), app_(app)
{
    // From here on a call that reaches a neutral stand-in is a service nobody wired: say so.
    Logic::StandIn::ResetReported();
    Logic::StandIn::SetReporting(true);
    // A start of the game: no saved event has been replayed in it yet, and no write has failed.
    Event::EventReplay::SetRevertEventOver(false);
    Engine::WriteFailureNotice::Reset();
    // A save or preference that cannot be written (a full or read-only disk) is told once per run; the
    // tip waits for the tip panel, which the hub opens.
    writeFailureHook_ = app_.AddHook(Engine::FramePhase::Update, [this](float) { TellWriteFailure(); });

    // Saves: every save of the game goes through ProfileMgr, which writes through the framework's save
    // service (CoreMain.Save, under <data>/Save). The game entry reads the three saves once the framework
    // has started; the guide and the game manager take part in its decisions.
    Mgr::ProfileMgr::InstallAsEntryProfile();
    UI::CenterHotFixComponent::ResetLoadOver();
    // The wheel is the last of the three loads; focus changes save, so they wait for it (a save before
    // the loads would write fresh records over the player's files).
    auto& loads = UI::CenterHotFixComponent::Profile();
    loads.LoadRouletteInfo = [load = loads.LoadRouletteInfo, this] {
        if (load) load();
        savesRead_ = true;
    };
    GuidePanel::InstallSaveGate();
    TalentPanel::InstallSaveGate();
    Mgr::ProfileMgr::Hooks().InitSave = [] { Mgr::GameMgr::Instance().InitSave(); };

    // The meta records (GeneralInfo, RouletteInfo) read their saves on first use and keep them; the run
    // state and the events reach them directly. Nothing here touches them: before the framework's save
    // service is up, a first use would keep a fresh record.

    // The framework: asset system, form manager, UI message bus and the first scene; its start-up runs
    // from the next frame on.
    framework_ = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(app, contentDir, dataDir);

    // The message bus and the forms, as the data and event layers reach them.
    ui_ = std::make_unique<GameUIChannel>();
    Logic::UIChannel::Install(ui_.get());

    // The clock and network flag, the preferences, and quitting through the engine's quit request.
    platform_ = std::make_unique<GamePlatform>(framework_->GetPreferences(), quit_);
    Mgr::PlatformServices::Install(platform_.get());

    // Focus changes reach the game manager through OnApplicationFocus (the window's events) once the
    // saves have been read.

    // The fight and dice screens as the run state reaches them.
    combat_ = std::make_unique<ChallengeScreens>();
    Logic::CombatScreens::Install(combat_.get());

    // The journey screen's event runner, for the side events of travel steps.
    journey_ = std::make_unique<JourneyEvents>();
    Logic::JourneyScreen::Install(journey_.get());

    // The hub's wheel screens, as the wheel guide reaches them.
    wheelGuide_ = std::make_unique<WheelGuideScreens>();
    UI::GuideWheelScreens::Install(wheelGuide_.get());

    // The front door. Web pages open in the browser, or are only recorded without a window. The
    // publisher SDK answers on the main thread; its stand-in account is this installation's id.
    urls_ = std::make_unique<Engine::UrlOpener>(headless ? Engine::UrlOpener::Mode::Record : Engine::UrlOpener::Mode::System);
    publisher_ =
        std::make_unique<Engine::PublisherSdk>(app.MainQueue(), settings_, *urls_, Engine::DeviceId::LoadOrCreate(dataDir));
    CorvaleMultiAdRuntime::SetPublisherSdk(publisher_.get());
    CorvaleMultiAdRuntime::SetCredentials(settings_.Get("publisher.clientId"), settings_.Get("publisher.clientToken"));

    // The remote version check, against the host of the local settings (off when there is none), and
    // the network clock, whose hosts the settings may replace.
    const auto& build = CorvaleBuild::Runtime::BuildConfiguration::Instance();
    workers_ = std::make_unique<Engine::WorkerPool>(app.MainQueue(), 2);
    http_ = std::make_unique<Engine::HttpClient>(*workers_);
    version_ = std::make_unique<Config::CorvaleVersionRuntime>(*http_, build.VersionCode());
    version_->RemoteUrl =
        Config::CorvaleVersionRuntime::MakeRemoteUrl(settings_.Get(Config::CorvaleVersionRuntime::kHostSetting));
    NetworkTime::GetInstance().Configure(NetworkTime::OptionsFrom(settings_), build.MarketPlatform);
    // The online-service client asks the host of the local settings; once the saves are read it chooses
    // a server and polls this installation's mail.
    using CorvaleMail::Runtime::CorvaleMailRuntime;
    CorvaleMailRuntime::SetHttpClient(http_.get());
    CorvaleMailRuntime::SetDefaultServerInfo(
        {CorvaleMailRuntime::MakeServerListUrl(settings_.Get(CorvaleMailRuntime::kHostSetting))});
    onlineMail_ = std::make_unique<OnlineMail>(!settings_.Get(CorvaleMailRuntime::kHostSetting).empty(),
                                               Engine::DeviceId::LoadOrCreate(dataDir), [this] { return savesRead_; });
    CorvaleMailRuntime::SetSmsKeys(
        {settings_.Get(CorvaleMailRuntime::kSmsRequestKeySetting), settings_.Get(CorvaleMailRuntime::kSmsCheckKeySetting)});

    // The bug report mails through the account of the local settings (off without one); the
    // cross-promotion list asks the host of the settings and opens download pages in the browser.
    smtp_ = std::make_unique<Engine::SmtpClient>(*workers_);
    Mail::SetSmtpClient(smtp_.get());
    ReportBugPanel::SetMailSettings(ReportMailSettings::FromSettings(settings_));
    using CorvaleRecommend::Runtime::RecommendComponent;
    RecommendComponent::SetHttpClient(http_.get());
    RecommendComponent::SetUrlOpener(urls_.get());
    RecommendComponent::SetServiceHost(settings_.Get(RecommendComponent::kHostSetting));

    // The settings and contact pages: the clipboard (only recorded without a window), and the mail
    // entry that leads to the mail list once the online service has a host.
    clipboard_ =
        std::make_unique<Engine::Clipboard>(headless ? Engine::Clipboard::Mode::Record : Engine::Clipboard::Mode::System);
    SettingServices::Install({[clipboard = clipboard_.get()](std::string_view text) { return clipboard->SetText(text); },
                              !settings_.Get(CorvaleMailRuntime::kHostSetting).empty()});

    InstallAds(contentDir, dataDir);

    FrontDoorServices::Install({publisher_.get(), urls_.get(), version_.get(), &framework_->GetPreferences(), &settings_});

    framework_->BuildScene();
    // The launcher's update check (which nothing in the game runs) asks the host of the local settings.
    if (Corvale::Framework::Runtime::Launcher* launcher = framework_->GetLauncher()) {
        launcher->m_CheckUpdatesConfigUrl = Corvale::Framework::Runtime::Launcher::MakeCheckUpdatesUrl(
            settings_.Get(Corvale::Framework::Runtime::Launcher::kCheckUpdatesHostSetting));
    }
    // The first scene's title object: the health notice, then the begin page once the framework is up.
    if (BeginGame* title = BeginGame::CreateTitleScene(contentDir)) title_ = title->GetGameObject();
}

GameRoot::~GameRoot()
{
    if (writeFailureHook_ != 0) app_.RemoveHook(writeFailureHook_);
    // The front door first: the version routine stops, the clock's fetches are joined, and late
    // publisher or HTTP answers find nobody to call.
    BeginGame::Uninstall();
    if (Engine::GameObject* title = title_.Get()) Engine::GameObject::DestroyImmediate(title);
    Corvale::Framework::Runtime::RuntimeUtilities::Coroutine::StopAll(BeginPage::kLogicRoutine);
    NetworkTime::GetInstance().Shutdown();
    onlineMail_.reset();
    FrontDoorServices::Install({});
    SettingServices::Install({});
    UninstallAds();
    CorvaleMultiAdRuntime::SetPublisherSdk(nullptr);
    CorvaleMultiAdRuntime::SetCredentials({}, {});
    CorvaleMail::Runtime::CorvaleMailRuntime::SetHttpClient(nullptr);
    CorvaleMail::Runtime::CorvaleMailRuntime::SetDefaultServerInfo({});
    CorvaleMail::Runtime::CorvaleMailRuntime::SetSmsKeys({});
    CorvaleRecommend::Runtime::RecommendComponent::SetHttpClient(nullptr);
    CorvaleRecommend::Runtime::RecommendComponent::SetUrlOpener(nullptr);
    CorvaleRecommend::Runtime::RecommendComponent::SetServiceHost({});
    Mail::SetSmtpClient(nullptr);
    ReportBugPanel::SetMailSettings({});
    version_.reset();
    http_.reset();
    smtp_.reset();
    ads_.reset();
    workers_.reset();
    analytics_.reset();

    // The platform holds the framework's preference store: it goes first. The UI channel stays while the
    // framework tears down, as panels may still send on their way out.
    Mgr::PlatformServices::Install(nullptr);
    platform_.reset();
    framework_.reset();
    UI::GuideWheelScreens::Install(nullptr);
    wheelGuide_.reset();
    Logic::JourneyScreen::Install(nullptr);
    journey_.reset();
    Logic::CombatScreens::Install(nullptr);
    combat_.reset();
    Logic::UIChannel::Install(nullptr);
    ui_.reset();
    Mgr::ProfileMgr::Hooks().InitSave = nullptr;
    TalentPanel::ResetShared();
    UI::CenterHotFixComponent::Profile() = {};
    Logic::LogicContext::SetPlayer(nullptr);
    Logic::GeneralInfo::SetInstance(nullptr);
    Logic::RouletteInfo::SetInstance(nullptr);
    Logic::StandIn::SetReporting(false);
    publisher_.reset();
    urls_.reset();
    clipboard_.reset();
}

void GameRoot::InstallAds(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir)
{
    // The networks of the content's runtime settings, with the application id and key of the local
    // settings where the records leave them empty; the remote rate file from the host of the settings.
    CorvaleMultiAdRuntime::SceneSettings scene;
    const std::string resource = "Resources/CorvaleMultiAdRuntime.json";
    const Engine::JsonFile json = Engine::JsonFile::Load(contentDir / resource, resource);
    if (json.Ok()) {
        std::vector<Engine::DataError> errors;
        scene = CorvaleMultiAdRuntime::ReadSceneSettings(json.root, resource, errors);
        for (const Engine::DataError& e : errors) Engine::Log::Error(e.ToString());
    } else {
        Engine::Log::Error("the ad runtime's settings cannot be read: " + (json.error ? json.error->ToString() : resource));
    }
    if (scene.AdConfig) {
        for (CorvaleMultiAd::SingleAdConfig& config : scene.AdConfig->AllAdConfigs) {
            if (config.AppId.empty()) config.AppId = settings_.Get("ads.appId");
            if (config.AppKey.empty()) config.AppKey = settings_.Get("ads.appKey");
        }
    }
    CorvaleMultiAdRuntime::SetSceneSettings(std::move(scene));
    CorvaleMultiAdRuntime::SetHttpClient(http_.get());
    CorvaleMultiAdRuntime::SetRemoteUrl(CorvaleMultiAdRuntime::MakeRemoteUrl(settings_.Get(CorvaleMultiAdRuntime::kHostSetting)));

    // The simulated networks run on the unscaled clock; while one shows an ad it covers the game and
    // takes the input.
    ads_ = std::make_unique<Engine::AdSimulator>(*workers_);
    SimulatedAdsPlatform::InstallSimulator(ads_.get());
    adsHook_ = app_.AddHook(Engine::FramePhase::Update,
                            [ads = ads_.get(), app = &app_](float) { ads->Update(app->UnscaledDeltaTime()); });
    if (Engine::UiSystem* ui = Engine::UiSystem::Current()) {
        adsOverlay_ = ui->AddOverlay([ads = ads_.get()](Engine::Renderer& renderer) { ads->DrawOverlay(renderer); });
        ui->Events().SetInputHold([ads = ads_.get()](const Engine::InputEvent& event) { return ads->HoldInput(event); });
    } else {
        Engine::Log::Warning("no UI system: ads play without their overlay");
    }

    analytics_ = std::make_unique<Engine::Analytics>(dataDir / "analytics.jsonl");
    TapAnalytics::SetService(analytics_.get());
}

void GameRoot::UninstallAds()
{
    TapAnalytics::SetService(nullptr);
    if (Engine::UiSystem* ui = Engine::UiSystem::Current(); ui && adsOverlay_ != 0) {
        ui->RemoveOverlay(adsOverlay_);
        ui->Events().SetInputHold({});
    }
    if (adsHook_ != 0) app_.RemoveHook(adsHook_);
    adsOverlay_ = adsHook_ = 0;
    SimulatedAdsPlatform::InstallSimulator(nullptr);
    CorvaleMultiAdRuntime::SetHttpClient(nullptr);
    CorvaleMultiAdRuntime::SetRemoteUrl({});
    CorvaleMultiAdRuntime::SetSceneSettings({});
}

void GameRoot::TellWriteFailure()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    if (!ui || !ui->Has<TipPanel>()) return;
    if (const std::optional<Engine::WriteFailureNotice::Failure> failure = Engine::WriteFailureNotice::TakeUntold())
        Logic::LogicContext::Send("TipPanelShowTip", Engine::Format(kWriteFailedTip, failure->reason));
}

void GameRoot::OnApplicationFocus(bool focus)
{
    if (!savesRead_) return;
    Mgr::GameMgr::Instance().OnApplicationFocus(focus).Forget();
}

} // namespace Halvek
