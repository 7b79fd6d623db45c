#include "app/GameRoot.h"

#include "app/GamePlatform.h"
#include "app/GameUIChannel.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/StandIn.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/CorvaleVersionRuntime.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/thread/WorkerPool.h"
#include "events/ui/GuidePanel.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/core/FrameworkHost.h"
#include "framework/entry/CenterHotFixComponent.h"
#include "framework/utility/RuntimeUtilities.h"
#include "hub/BeginGame.h"
#include "hub/BeginPage.h"
#include "hub/FrontDoorServices.h"
#include "hub/NetworkTime.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <utility>

namespace Halvek {

GameRoot::GameRoot(Engine::App& app, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   Engine::Settings settings, bool headless)
    : settings_(std::move(settings))
{
    // From here on a call that reaches a neutral stand-in is a service nobody wired: say so.
    Logic::StandIn::ResetReported();
    Logic::StandIn::SetReporting(true);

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

    // Not installed: the fight and dice screens (Logic::CombatScreens), the journey screen
    // (Logic::JourneyScreen) and the hub's wheel screens for the guide (UI::GuideWheelScreens) are built
    // with their subsystems. Until then their stand-ins answer, each logged once when first reached, and
    // the wheel guide ends at once with a logged reason.

    // The front door. Web pages open in the browser, or are only recorded without a window. The
    // publisher SDK answers on the main thread; its stand-in account is this installation's id.
    urls_ = std::make_unique<Engine::UrlOpener>(headless ? Engine::UrlOpener::Mode::Record : Engine::UrlOpener::Mode::System);
    publisher_ = std::make_unique<Engine::PublisherSdk>(app.MainQueue(), settings_, *urls_, Engine::DeviceId::LoadOrCreate(dataDir));
    CorvaleMultiAdRuntime::SetPublisherSdk(publisher_.get());
    CorvaleMultiAdRuntime::SetCredentials(settings_.Get("publisher.clientId"), settings_.Get("publisher.clientToken"));

    // The remote version check, against the host of the local settings (off when there is none), and
    // the network clock, whose hosts the settings may replace.
    const auto& build = CorvaleBuild::Runtime::BuildConfiguration::Instance();
    workers_ = std::make_unique<Engine::WorkerPool>(app.MainQueue(), 1);
    http_ = std::make_unique<Engine::HttpClient>(*workers_);
    version_ = std::make_unique<Config::CorvaleVersionRuntime>(*http_, build.VersionCode());
    version_->RemoteUrl = Config::CorvaleVersionRuntime::MakeRemoteUrl(settings_.Get(Config::CorvaleVersionRuntime::kHostSetting));
    NetworkTime::GetInstance().Configure(NetworkTime::OptionsFrom(settings_), build.MarketPlatform);

    FrontDoorServices::Install({publisher_.get(), urls_.get(), version_.get(), &framework_->GetPreferences(), &settings_,
                                contentDir / "Config"});

    framework_->BuildScene();
    // The first scene's title object: the health notice, then the begin page once the framework is up.
    if (BeginGame* title = BeginGame::CreateTitleScene(contentDir)) title_ = title->GetGameObject();
}

GameRoot::~GameRoot()
{
    // The front door first: the version routine stops, the clock's fetches are joined, and late
    // publisher or HTTP answers find nobody to call.
    BeginGame::Uninstall();
    if (Engine::GameObject* title = title_.Get()) Engine::GameObject::DestroyImmediate(title);
    Corvale::Framework::Runtime::RuntimeUtilities::Coroutine::StopAll(BeginPage::kLogicRoutine);
    NetworkTime::GetInstance().Shutdown();
    FrontDoorServices::Install({});
    CorvaleMultiAdRuntime::SetPublisherSdk(nullptr);
    CorvaleMultiAdRuntime::SetCredentials({}, {});
    version_.reset();
    http_.reset();
    workers_.reset();

    // The platform holds the framework's preference store: it goes first. The UI channel stays while the
    // framework tears down, as panels may still send on their way out.
    Mgr::PlatformServices::Install(nullptr);
    platform_.reset();
    framework_.reset();
    Logic::UIChannel::Install(nullptr);
    ui_.reset();
    Mgr::ProfileMgr::Hooks().InitSave = nullptr;
    UI::CenterHotFixComponent::Profile() = {};
    Logic::LogicContext::SetPlayer(nullptr);
    Logic::GeneralInfo::SetInstance(nullptr);
    Logic::RouletteInfo::SetInstance(nullptr);
    Logic::StandIn::SetReporting(false);
    publisher_.reset();
    urls_.reset();
}

void GameRoot::OnApplicationFocus(bool focus)
{
    if (!savesRead_) return;
    Mgr::GameMgr::Instance().OnApplicationFocus(focus).Forget();
}

} // namespace Halvek
