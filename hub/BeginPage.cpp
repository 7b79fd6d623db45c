/*
 * Takes the player from the first screen to the hub. InitAsync loads the data, connects the
 * buttons and starts the version check, which runs beside the page in static functions. The start
 * button needs consent before LogIn, and OnLoginResult picks the way on from the result code.
 * Callbacks that touch the page hold a reference to its lifetime and test it first, because the
 * page may be gone when they run.
 */
#include "hub/BeginPage.h"

#include "hub/FrontDoorServices.h"
#include "hub/NetworkTime.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/CorvaleVersionRuntime.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/PlatformServices.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/io/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "framework/utility/RuntimeUtilities.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <exception>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// The hub's name on the UI channel.
constexpr const char* kHub = "BeginSecondPage";

} // namespace

void BeginPage::InstallField()
{
    m_BtnStartButton = BindField<Engine::Button>("Rim/BtnStart");
    m_AgreePrivicayToggle = BindField<Engine::Toggle>("Rim/Privicay/AgreePrivicay");
    m_PrivicayInfoButton = BindField<Engine::Button>("Rim/Privicay/PrivicayInfo");
    m_BtnInfoRect = BindField<Engine::RectTransform>("Rim/BtnStart/BtnInfo");
}

void BeginPage::OnInit(const std::any& userData)
{
    // The base comes first; the task is then bound to the page's lifetime and not awaited.
    UIFormRoot::OnInit(userData);
    // Runs until its first wait; the form manager opens the page meanwhile.
    InitAsync().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// The order matters: configuration, then the saves and the player, then the achievements, and the
// buttons last. A tap before that finds no listener, so no login can start on half-loaded data.
Engine::Task<> BeginPage::InitAsync()
{
    try {
        co_await Mgr::ResMgr::Instance().LoadConfig();
    } catch (const std::exception&) {
        // Logged where it failed; the page goes on with what was indexed, as with any missing kind.
    }

    auto& mgr = Mgr::GameMgr::Instance();
    mgr.InitSave();
    if (Logic::PlayerLogic* player = mgr.Player()) player->Load();
    Logic::GeneralInfo::Instance().InitAllAchieves();

    if (m_AgreePrivicayToggle) {
        // No preferences or no stored value counts as not agreed. The toggle is set without
        // notifying, since this restores a state and is no choice of the player.
        const Engine::Preferences* preferences = FrontDoorServices::Preferences();
        const bool agreed = preferences && preferences->GetInt(kAgreedPrivicay, 0) != 0;
        m_AgreePrivicayToggle->SetIsOnWithoutNotify(agreed);
    }
    if (m_BtnStartButton) m_BtnStartButton->OnClick().AddListener([this] { OnStartBtnClick(); });
    if (m_PrivicayInfoButton) m_PrivicayInfoButton->OnClick().AddListener([this] { OnPrivicayInfoBtnClick(); });
    ready_ = true;

    // The check is a static routine under its own key, so it uses no member of this page.
    Corvale::Framework::Runtime::RuntimeUtilities::Coroutine::Run(kLogicRoutine, BeginPageLogic()).Forget();
}

void BeginPage::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    SetActive(m_BtnInfoRect, true);
    Engine::Log::Info("Open BeginPage");
}

void BeginPage::OnStartBtnClick()
{
    // One tap, one login: the tap that started it decides where the player goes.
    if (loginRunning_) return;
    UI::PlayClick(LibSounds::SoundClickNormal);
    SetActive(m_BtnInfoRect, false);

    // Consent is saved here, at the start tap, and not when the toggle changes.
    if (m_AgreePrivicayToggle && m_AgreePrivicayToggle->IsOn()) {
        m_AgreePrivicayToggle->SetInteractable(false);
        SetPreference(kAgreedPrivicay, 1);
        LogIn();
        return;
    }

    // Consent first; the player then presses start once more.
    Engine::Ref<Engine::Object> life(Lifetime());
    // Brings back the start hint hidden above. All three ways out of the dialog use it, so the
    // page looks ready for another tap.
    auto showHint = [this, life] {
        if (life.Get()) SetActive(m_BtnInfoRect, true);
    };
    ConfirmPanel::Show(UI::ConfirmPara()
                           .SetDesc(kPrivacyAsk)
                           .SetConfirmAction([this, life, showHint] {
                               // Confirming just ticks the toggle. The next start tap then finds
                               // it on, saves the consent and logs in.
                               if (life.Get() && m_AgreePrivicayToggle) m_AgreePrivicayToggle->SetIsOn(true);
                               showHint();
                           })
                           .SetCancelAction(showHint)
                           .SetReturnAction(showHint));
}

void BeginPage::OnPrivicayInfoBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    const Engine::Settings* settings = FrontDoorServices::Settings();
    Engine::UrlOpener* urls = FrontDoorServices::Urls();
    if (!settings || !urls) return;
    if (const auto url = settings->Require(kPrivacyUrlSetting, "the privacy policy page")) urls->Open(*url);
}

// Also called again from OnLoginResult while loginRunning_ is still set, so the start button stays
// blocked across a repeated login.
void BeginPage::LogIn()
{
    loginRunning_ = true;
    // Each login begins with the pass at 0; of the result codes, 1095 alone sets it to 1.
    SetPreference(kAntiAddictionLimitPass, 0);
    CorvaleMultiAdRuntime* runtime = CorvaleMultiAdRuntime::Instance();
    if (!runtime) {
        Engine::Log::Error("BeginPage: no login runtime; the login cannot start");
        // Released again, or the start button would ignore every later tap.
        loginRunning_ = false;
        return;
    }
    Engine::Ref<Engine::Object> life(Lifetime());
    auto onResult = [this, life](int code, const std::string&) {
        // A result that arrives after the page was released has nobody to show it to.
        if (!life.Get()) return;
        OnLoginResult(code);
        // Tested a second time because handling the result may have released the page.
        if (life.Get()) InitPublisherModules();
    };
    runtime->PublisherLogIn("", onResult, false, false).Forget();
}

void BeginPage::OnLoginResult(int code)
{
    Engine::Log::Info("BeginPage login code: " + std::to_string(code));
    switch (code) {
    // loginRunning_ stays set on the ways to the hub, so a tap during the transition cannot start
    // another login.
    case 500:
        OpenHub();
        if (Engine::PublisherSdk* sdk = FrontDoorServices::Publisher()) sdk->ReportEntered();
        break;
    // Starts a fresh login at once, with no tap and no limit on the number of repeats.
    case 1001: LogIn(); break;
    // Leads to the hub like 500, but records the pass first and does not report the entry to the
    // publisher.
    case 1095:
        SetPreference(kAntiAddictionLimitPass, 1);
        OpenHub();
        break;
    case 9002: {
        // Not verified: there is no way on, so a tap beside the dialog quits as well.
        auto quit = [] { Mgr::PlatformServices::Current().Quit(); };
        ConfirmPanel::Show(
            UI::ConfirmPara().SetDesc(kNotVerified).SetIsSingleConfirm(true).SetConfirmAction(quit).SetReturnAction(quit));
        break;
    }
    default:
        // The player stays here; start logs in anew.
        loginRunning_ = false;
        break;
    }
}

// Runs after any result code while the page lives, not just after a successful login. Without the
// SDK or the settings it does nothing.
void BeginPage::InitPublisherModules()
{
    Engine::PublisherSdk* sdk = FrontDoorServices::Publisher();
    const Engine::Settings* settings = FrontDoorServices::Settings();
    if (!sdk || !settings) return;
    const std::string clientId = settings->Get(kClientIdSetting);
    // The login module; the desktop SDK has no moments module to start beside it.
    sdk->InitLogin(clientId);
    sdk->InitConnect(clientId, settings->Get(kClientTokenSetting));
}

void BeginPage::OpenHub()
{
    auto* ui = CoreHotFix::UI();
    if (!ui) return;
    // The hub is opened and this page closed in the transition's middle action, hub first. The
    // action captures nothing, so it does not depend on the page still being there.
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetDuration(kTransitionDura).SetMidAc([] {
        Logic::UIChannel::Current().OpenForm(kHub, {});
        if (auto* forms = CoreHotFix::UI()) forms->Close<BeginPage>();
    }));
}

// Saved at once, so the value does not wait for a later save. Without preferences it is dropped
// silently.
void BeginPage::SetPreference(const char* key, int value)
{
    Engine::Preferences* preferences = FrontDoorServices::Preferences();
    if (!preferences) return;
    preferences->SetInt(key, value);
    preferences->Save();
}

// Waits for a connection, then asks for the version once. The over flag in the game manager marks
// the check as done; each early way out leaves it set, so nothing waits for a check that will not
// come.
Engine::Task<> BeginPage::BeginPageLogic()
{
    auto& mgr = Mgr::GameMgr::Instance();
    NetworkTime& clock = NetworkTime::GetInstance();
    // Retries every 0.1 s of real time, about ten times a second, until the clock has a connection
    // or the check is marked as over elsewhere.
    while (!clock.HasInternet() && !mgr.CheckeVersionOver()) {
        clock.RefreshTime();
        co_await Engine::DelayRealtime(kOfflineRetry);
    }
    if (mgr.CheckeVersionOver()) co_return;
    // During the guide the check is skipped and counts as done, so no update dialog interrupts it.
    if (GuidePanel::IsInGuide) {
        mgr.SetCheckeVersionOver(true);
        co_return;
    }
    Config::CorvaleVersionRuntime* version = FrontDoorServices::Version();
    if (!version) {
        mgr.SetCheckeVersionOver(true);
        co_return;
    }
    try {
        version->CheckVersionUpdate(&BeginPage::OnVersionChecked);
    } catch (const std::exception& e) {
        // A check that throws is logged and counts as done; the player can go on without it.
        Engine::Log::Error(std::string("版本检查失败: ") + e.what());
        mgr.SetCheckeVersionOver(true);
    }
    co_await Engine::NextFrame();
}

// An update is offered, not forced: the flag is set whether or not one is needed, and without
// waiting for the player's answer.
void BeginPage::OnVersionChecked(bool needUpdate)
{
    auto& mgr = Mgr::GameMgr::Instance();
    if (needUpdate) {
        ConfirmPanel::Show(UI::ConfirmPara()
                               .SetDesc(kNewVersion)
                               .SetOnOpen([] { Mgr::GameMgr::Instance().SetCheckeVersionOver(true); })
                               .SetConfirmAction([] {
                                   Engine::PublisherSdk* sdk = FrontDoorServices::Publisher();
                                   if (!sdk) return;
                                   // Without the store app its page is opened instead; otherwise
                                   // the update runs through the app. With no settings the store
                                   // id is passed as an empty string.
                                   if (!sdk->IsAppInstalled()) {
                                       sdk->OpenStorePage();
                                       return;
                                   }
                                   const Engine::Settings* settings = FrontDoorServices::Settings();
                                   (void)sdk->UpdateInApp(settings ? settings->Get(kStoreIdSetting) : std::string());
                               }));
    }
    mgr.SetCheckeVersionOver(true);
}

} // namespace Halvek
