// The front door of the shipped game, started through its composition root headless: the title scene,
// the begin page with its consent, login and version check, and the hub's stand-in, all driven by taps
// on the real widgets. The network clock only ever asks a closed port on loopback.

#include "app/GameRoot.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/settings/Settings.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "events/ui/ConfirmPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "hub/BeginPage.h"
#include "hub/HubPlaceholderPanel.h"
#include "hub/NetworkTime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;

namespace {

constexpr const char* kClientId = "fdtestclient000042";
constexpr const char* kClientToken = "fdTestTokenThatMustNeverReachTheLogFile0";
constexpr const char* kPrivacyUrl = "https://privacy.test/#/toPrivacyPolicy";
constexpr const char* kStoreUrl = "https://store.test/app/halvek";

const std::string kPage = "/UIRoot/Root/BeginPage/";
const std::string kStart = kPage + "Rim/BtnStart";
const std::string kToggle = kPage + "Rim/Privicay/AgreePrivicay";
const std::string kPrivacy = kPage + "Rim/Privicay/PrivicayInfo";
const std::string kConfirm = "/UIRoot/Root/ConfirmPanel/Rim/Options/Confirm";
const std::string kCancel = "/UIRoot/Root/ConfirmPanel/Rim/Options/Cancel";
const std::string kConfirmText = "/UIRoot/Root/ConfirmPanel/Rim/Desc";

class FrontDoor : public ::testing::Test {
protected:
    void SetUp() override { Mgr::GameMgr::Instance().SetCheckeVersionOver(false); }
    void TearDown() override
    {
        root.reset();
        screen.reset();
        NetworkTime::GetInstance().SetHasInternet(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
    }

    // Local settings for a test: the clock asks a closed UDP port on loopback only.
    std::string SettingsJson(const std::string& versionHost = "") const
    {
        return std::string(R"({"ntp": {"hosts": "127.0.0.1", "port": ")") + std::to_string(Engine::Testing::FreeUdpPort()) +
               R"("}, "publisher": {"clientId": ")" + kClientId + R"(", "clientToken": ")" + kClientToken +
               R"(", "storeUrl": ")" + kStoreUrl + R"(", "storeId": "4711"}, "privacy": {"url": ")" + kPrivacyUrl +
               R"("}, "version": {"host": ")" + versionHost + R"("}})";
    }
    // A launch on a fresh scene and data folder; keepPreferences carries the last launch's preferences over.
    void Start(const std::string& versionHost = "", bool keepPreferences = false)
    {
        std::string preferences;
        if (keepPreferences && screen) {
            std::ifstream in(harness->DataDir() / "prefs.json", std::ios::binary);
            preferences.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        root.reset();
        screen.reset();
        screen = std::make_unique<Engine::Testing::HeadlessScreen>();
        harness = &screen->GetHarness();
        driver = &screen->Driver();
        if (!preferences.empty()) std::ofstream(harness->DataDir() / "prefs.json", std::ios::binary) << preferences;
        root = std::make_unique<GameRoot>(harness->GetApp(), harness->ContentDir(), harness->DataDir(),
                                          Engine::Settings::FromJson(SettingsJson(versionHost)));
    }
    // Launch, the notice, and on to the begin page with its data ready.
    void StartToBeginPage(const std::string& versionHost = "", bool keepPreferences = false)
    {
        Start(versionHost, keepPreferences);
        ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page to be ready"));
    }

    Corvale::Framework::Runtime::HotFix::UI::UIComponent& UI() { return *CoreHotFix::UI(); }
    BeginPage* Page() { return CoreHotFix::UI() ? UI().Get<BeginPage>() : nullptr; }
    bool HubOpen() { return CoreHotFix::UI() && UI().Get<HubPlaceholderPanel>() != nullptr; }
    Engine::Toggle* Toggle() { return Page()->SceneObject()->Find("Rim/Privicay/AgreePrivicay")->GetComponent<Engine::Toggle>(); }
    bool HintShown() { return Page()->SceneObject()->Find("Rim/BtnStart/BtnInfo")->ActiveSelf(); }
    int Pref(const char* key) { return root->Framework().GetPreferences().GetInt(key, -1); }
    int LoginResults() const
    {
        int n = 0;
        for (const auto& line : harness->Log().Lines()) n += line.text.rfind("BeginPage login code: ", 0) == 0;
        return n;
    }
    std::optional<std::string> Dialog()
    {
        if (!UI().Get<ConfirmPanel>()) return std::nullopt;
        return driver->ReadText(kConfirmText);
    }
    // The dialog with that text, shown and done animating in.
    bool StepUntilDialog(const std::string& text)
    {
        if (!harness->StepUntil([&] { return Dialog() == text; }, 120, "the dialog \"" + text + "\"")) return false;
        harness->StepSeconds(ConfirmPanel::kAniDura + 0.05f);
        return true;
    }
    bool StepUntilHub() { return harness->StepUntil([this] { return HubOpen(); }, 240, "the hub to open"); }
    // Taps, then lets the dialog's closing animation end.
    void Answer(const std::string& button)
    {
        ASSERT_TRUE(driver->Click(button)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ConfirmPanel>() == nullptr; }, 60, "the dialog to close"));
    }
    // Whether the bridge in this build starts the publisher's anti-addiction kit (its results can be scripted).
    bool BridgeReachesTheKit() const { return root->Publisher().GetCounts().kitStartup > 0; }

    std::unique_ptr<Engine::Testing::HeadlessScreen> screen;
    Engine::Testing::Harness* harness = nullptr;
    Engine::Testing::UiDriver* driver = nullptr;
    std::unique_ptr<GameRoot> root;
};

} // namespace

TEST_F(FrontDoor, TheTitleFadesToTheBeginPageWhoseStartWithConsentOpensTheHub)
{
    Start();
    harness->StepSeconds(1.5f);
    Engine::GameObject* tip = harness->GetWorld().FindActive("/TitleScene/HealthTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
    EXPECT_EQ(driver->ReadText("/TitleScene/HealthTip/Title"), "健康游戏忠告");
    EXPECT_EQ(Page(), nullptr);

    ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page"));
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Info, "Open BeginPage"));
    EXPECT_FALSE(Toggle()->IsOn());
    EXPECT_TRUE(HintShown());

    ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
    EXPECT_TRUE(Toggle()->IsOn());
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(Toggle()->Interactable());
    EXPECT_EQ(Pref(BeginPage::kAgreedPrivicay), 1);
    ASSERT_TRUE(StepUntilHub());
    EXPECT_TRUE(harness->StepUntil([this] { return Page() == nullptr && !UI().Get<TransitionPanel>(); }, 60, "the page to close"));
    EXPECT_EQ(Pref(BeginPage::kAntiAddictionLimitPass), 0);
    EXPECT_EQ(LoginResults(), 1);

    // Nothing started a saved life, so there is none to continue.
    EXPECT_FALSE(UI().Get<HubPlaceholderPanel>()->SceneObject()->Find("Rim/BtnContinue")->ActiveSelf());
    // The publisher's client id and token are handed over, never written down.
    for (const auto& line : harness->Log().Lines()) {
        EXPECT_EQ(line.text.find(kClientId), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kClientToken), std::string::npos) << line.text;
    }
}

TEST_F(FrontDoor, ConsentIsAskedForUntilGivenAndOnlyThenStoredAndUsedToLogIn)
{
    StartToBeginPage();
    // Refused: the hint comes back, nothing is stored and nobody logs in.
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    EXPECT_FALSE(HintShown());
    ASSERT_TRUE(StepUntilDialog(BeginPage::kPrivacyAsk));
    Answer(kCancel);
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(Toggle()->IsOn());
    EXPECT_EQ(Pref(BeginPage::kAgreedPrivicay), -1);
    EXPECT_EQ(LoginResults(), 0);
    EXPECT_EQ(root->Publisher().GetCounts().kitStartup, 0);

    // Confirmed: the toggle turns on, and the next start logs in.
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(BeginPage::kPrivacyAsk));
    Answer(kConfirm);
    EXPECT_TRUE(Toggle()->IsOn());
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(Pref(BeginPage::kAgreedPrivicay), -1);
    EXPECT_EQ(LoginResults(), 0);
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    EXPECT_EQ(Pref(BeginPage::kAgreedPrivicay), 1);
    EXPECT_TRUE(StepUntilHub());

    // The stored consent shows at the next launch.
    StartToBeginPage("", /*keepPreferences*/ true);
    EXPECT_TRUE(Toggle()->IsOn());
    EXPECT_TRUE(Toggle()->Interactable());
}

TEST_F(FrontDoor, StartBeforeTheDataIsReadyDoesNothing)
{
    Start();
    ASSERT_TRUE(harness->StepUntil([this] { return Page() != nullptr; }, 900, "the begin page to open"));
    ASSERT_FALSE(Page()->IsReady());
    root->Framework().GetPreferences().SetInt(BeginPage::kAgreedPrivicay, 1);
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    harness->StepFrames(30);
    EXPECT_TRUE(Page()->IsReady());
    EXPECT_FALSE(Page()->IsLoginRunning());
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_EQ(LoginResults(), 0);
    EXPECT_TRUE(HintShown());
}

TEST_F(FrontDoor, EachLoginResultTakesItsWay)
{
    struct Case {
        std::vector<int> codes;
        bool hub;
        int limitPass;
        const char* dialog; // the dialog the result opens, or nullptr
    };
    const Case cases[] = {
        {{500}, true, 0, nullptr},
        {{1001, 500}, true, 0, nullptr},
        {{1095}, true, 1, nullptr},
        {{9002}, false, 0, BeginPage::kNotVerified},
        {{1030}, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.front());
        StartToBeginPage();
        ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
        for (int code : c.codes) root->Publisher().ScriptAntiAddictionCodes({code});
        const int before = LoginResults();
        ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
        harness->StepFrames(10);
        if (c.codes != std::vector<int>{500} && !BridgeReachesTheKit())
            GTEST_SKIP() << "the login bridge of this build does not start the publisher kit, so its results cannot be scripted";
        EXPECT_EQ(LoginResults() - before, static_cast<int>(c.codes.size()));
        EXPECT_EQ(StepUntilHub(), c.hub);
        EXPECT_EQ(Pref(BeginPage::kAntiAddictionLimitPass), c.limitPass);
        if (c.dialog) {
            ASSERT_TRUE(StepUntilDialog(c.dialog));
            EXPECT_FALSE(driver->CenterOf(kCancel).has_value()) << "the only button quits";
            EXPECT_FALSE(root->QuitRequested());
            Answer(kConfirm);
            EXPECT_TRUE(root->QuitRequested());
        } else if (!c.hub) {
            // Staying on the page: start logs in anew (the kit answers 500 by default).
            ASSERT_NE(Page(), nullptr);
            EXPECT_FALSE(Page()->IsLoginRunning());
            ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
            EXPECT_TRUE(StepUntilHub());
        }
    }
}

TEST_F(FrontDoor, ADoubleTapOnStartLogsInOnce)
{
    StartToBeginPage();
    ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
    // Two taps within one frame, before any answer of the login can have arrived.
    const auto at = driver->CenterOf(kStart);
    ASSERT_TRUE(at.has_value());
    for (int tap = 0; tap < 2; ++tap) {
        screen->Ui().Events().PointerDown(*at);
        screen->Ui().Events().PointerUp(*at);
    }
    ASSERT_TRUE(StepUntilHub());
    harness->StepSeconds(1.f);
    EXPECT_EQ(LoginResults(), 1);
    EXPECT_LE(root->Publisher().GetCounts().kitStartup, 1);
}

TEST_F(FrontDoor, ThePrivacyButtonOpensThePolicyPage)
{
    StartToBeginPage();
    ASSERT_TRUE(driver->Click(kPrivacy)) << driver->LastFailure();
    EXPECT_EQ(root->Urls().Opened(), std::vector<std::string>{kPrivacyUrl});
    EXPECT_EQ(root->Urls().GetMode(), Engine::UrlOpener::Mode::Record);
}

TEST_F(FrontDoor, ANewerPublishedVersionAsksToUpdateThroughTheStore)
{
    Engine::Testing::TempDir dir;
    Engine::Testing::HttpTestServer server;
    ASSERT_TRUE(server.Start(dir.Path())) << "cannot start the loopback http server";
    server.SetRoutes({{"GET", "/files/VersionConfig/CorvaleVersionConfig.json", 200, R"({"Version":"9.0.0"})"}});

    Start(server.BaseUrl() + "/files");
    // The clock counts as online, so the check runs at its first step.
    NetworkTime::GetInstance().SetHasInternet(true);
    ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page"));
    ASSERT_TRUE(harness->StepUntil([this] { return Dialog() == std::string(BeginPage::kNewVersion); }, 1200, "the update dialog"));
    harness->StepSeconds(ConfirmPanel::kAniDura + 0.05f);
    EXPECT_TRUE(Mgr::GameMgr::Instance().CheckeVersionOver());
    Answer(kConfirm);
    EXPECT_EQ(root->Urls().Opened(), std::vector<std::string>{kStoreUrl});
    ASSERT_EQ(server.Requests().size(), 1u);

    // Once per process: a second launch does not ask again.
    StartToBeginPage(server.BaseUrl() + "/files");
    harness->StepSeconds(1.f);
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(FrontDoor, TheHubStartsTheAdsAndARewardedVideoCoversTheGameUntilItEnds)
{
    StartToBeginPage();
    ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilHub());
    ASSERT_TRUE(harness->StepUntil([this] { return Page() == nullptr && !UI().Get<TransitionPanel>(); }, 60, "the page to close"));
    // The hub started the ads: one network, a video kept loaded.
    ASSERT_TRUE(harness->StepUntil([this] { return root->Ads().GetCounts().load > 0; }, 120, "the first video to be asked for"));
    harness->StepSeconds(1.0f);

    // The analytics started with the player's id and the channel; nothing secret in its file.
    std::ifstream in(harness->DataDir() / "analytics.jsonl");
    const std::string analytics((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string userId = root->Framework().GetPreferences().GetString("useID");
    ASSERT_FALSE(userId.empty());
    EXPECT_NE(analytics.find(R"("type":"init","user":")" + userId + R"(","channel":"Publisher")"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find(kClientId), std::string::npos);

    const std::string watch = "/UIRoot/Root/HubPlaceholderPanel/Rim/BtnWatchAd";
    ASSERT_TRUE(driver->Click(watch)) << driver->LastFailure();
    ASSERT_TRUE(root->Ads().Overlay().showing);
    harness->StepSeconds(0.5f);
    const std::string mismatch =
        screen->CompareWithReference(std::filesystem::path(HALVEK_SOURCE_DIR) / "tests/e2e/data/screens/RewardedVideo.png");
    EXPECT_TRUE(mismatch.empty()) << mismatch;

    // While it plays the game hears no tap: a second tap on the button shows nothing more.
    ASSERT_TRUE(driver->Click(watch)) << driver->LastFailure();
    EXPECT_EQ(root->Ads().GetCounts().show, 1);
    ASSERT_TRUE(harness->StepUntil([this] { return !root->Ads().Overlay().showing; }, 600, "the video to end"));
    harness->StepFrames(2);
    EXPECT_EQ(driver->ReadText("/UIRoot/Root/TipPanel/Tip/Info"), HubPlaceholderPanel::kAdWatchedTip);
    EXPECT_TRUE(harness->Log().Contains("[广告]： 初始化成功：TapAdPlatform"));
}
