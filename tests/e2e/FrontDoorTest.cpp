// The front door of the shipped game, started through its composition root headless: the title scene,
// the begin page with its consent, login and version check, and the hub, all driven by taps
// on the real widgets. The network clock only ever asks a closed port on loopback.

#include "FrontDoorFixture.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/UrlOpener.h"
#include "engine/thread/WorkerPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "events/ui/TipPanel.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/TalentPanel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <vector>

using namespace Halvek;
using namespace Halvek::Testing;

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
    EXPECT_TRUE(
        harness->StepUntil([this] { return Page() == nullptr && !UI().Get<TransitionPanel>(); }, 60, "the page to close"));
    EXPECT_EQ(Pref(BeginPage::kAntiAddictionLimitPass), 0);
    EXPECT_EQ(LoginResults(), 1);

    // Nothing started a saved life, so there is none to continue.
    EXPECT_FALSE(BeginSecondPage::CanContinue());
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
        {{500}, true, 0, nullptr},   {{1001, 500}, true, 0, nullptr},
        {{1095}, true, 1, nullptr},  {{9002}, false, 0, BeginPage::kNotVerified},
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
    // The request runs on a worker and its answer comes back through the main-thread queue.
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        root->Workers().WaitIdle();
        return Dialog() == std::string(BeginPage::kNewVersion);
        },
        1200, "the update dialog"));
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

TEST_F(FrontDoor, TheHubStartsTheAdsAndARewardedVideoOfTheTalentChoiceCoversTheGameUntilItEnds)
{
    StartToBeginPage();
    ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
    ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilHub());
    ASSERT_TRUE(
        harness->StepUntil([this] { return Page() == nullptr && !UI().Get<TransitionPanel>(); }, 60, "the page to close"));
    // The hub started the ads: one network, a video kept loaded. The first load waits for the ad rates'
    // request on the HTTP thread, so the wait is for that work, however many frames it takes.
    ASSERT_TRUE(harness->StepUntilWithin([this] { return root->Ads().GetCounts().load > 0; }, std::chrono::seconds(30),
                                         "the first video to be asked for"));
    harness->StepSeconds(1.0f);

    // The analytics started with the player's id and the channel; nothing secret in its file.
    std::ifstream in(harness->DataDir() / "analytics.jsonl");
    const std::string analytics((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string userId = root->Framework().GetPreferences().GetString("useID");
    ASSERT_FALSE(userId.empty());
    EXPECT_NE(analytics.find(R"("type":"init","user":")" + userId + R"(","channel":"Publisher")"), std::string::npos)
        << analytics;
    EXPECT_EQ(analytics.find(kClientId), std::string::npos);

    // The whole hand by a rewarded video, from the talent choice of a new life.
    ASSERT_TRUE(driver->Click("/UIRoot/Root/BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry")) << driver->LastFailure();
    ASSERT_TRUE(
        harness->StepUntil([this] { return UI().Get<TalentPanel>() && !UI().Get<TransitionPanel>(); }, 120, "the talent choice"));
    const std::string watch = "/UIRoot/Root/TalentPanel/DownPart/Options/GetAllTalent";
    ASSERT_TRUE(driver->Click(watch)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(TalentPanel::kAllTalentAdAsk));
    ASSERT_TRUE(driver->Click(kConfirm)) << driver->LastFailure();
    ASSERT_TRUE(root->Ads().Overlay().showing);
    harness->StepSeconds(0.5f);
    const std::string mismatch =
        screen->CompareWithReference(std::filesystem::path(HALVEK_SOURCE_DIR) / "tests/e2e/data/screens/RewardedVideo.png");
    EXPECT_TRUE(mismatch.empty()) << mismatch;

    // While it plays the game hears no tap: a second tap on the button shows nothing more.
    ASSERT_TRUE(driver->Click(watch)) << driver->LastFailure();
    EXPECT_EQ(root->Ads().GetCounts().show, 1);
    ASSERT_TRUE(harness->StepUntil([this] { return !root->Ads().Overlay().showing; }, 600, "the video to end"));
    ASSERT_TRUE(harness->StepUntil(
        [this] { return driver->ReadText("/UIRoot/Root/TipPanel/Tip/Info") == std::string(TalentPanel::kAllTalentTip); }, 60,
        "the tip of the whole hand"));
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_TRUE(harness->Log().Contains("[广告]： 初始化成功：TapAdPlatform"));
}

namespace {

bool IsUnder(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    const std::string f = file.lexically_normal().string();
    const std::string d = folder.lexically_normal().string();
    return f.compare(0, d.size(), d) == 0;
}

// Lets every write go through again, however the test ends.
struct WritesBackOn {
    ~WritesBackOn() { Engine::AtomicFile::SetWriteFault({}); }
};

} // namespace

// A data folder that takes no write, read-only (by its mode, or a read-only disk) or full: the start
// still leads to the hub on a device id kept for the run, and once the tip panel is there one tip says
// that progress cannot be kept, with the reason; later failed writes say nothing more.
TEST_F(FrontDoor, ADataFolderThatTakesNoWriteStillLeadsToTheHubAndSaysSoOnce)
{
    struct Case {
        const char* what;
        int error; // 0: the folder's mode is read-only
        const char* reason;
    };
    for (const Case& c :
         {Case{"a read-only folder", 0, "Permission denied"}, Case{"a read-only disk", EROFS, "Read-only file system"},
          Case{"a full disk", ENOSPC, "No space left on device"}}) {
        SCOPED_TRACE(c.what);
        WritesBackOn writesBackOn;
        Relaunch({});
        const std::filesystem::path data = harness->DataDir();
        if (c.error == 0) {
            ::chmod(data.c_str(), 0555);
            if (std::ofstream(data / "probe")) {
                std::filesystem::remove(data / "probe");
                ::chmod(data.c_str(), 0700);
                continue; // this user writes into a read-only folder anyway
            }
        } else {
            Engine::AtomicFile::SetWriteFault(
                [data, error = c.error](const std::filesystem::path& target) { return IsUnder(target, data) ? error : 0; });
        }
        MakeRoot("");
        ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page"));
        std::vector<std::string> tips;
        UI().RegisterUIMessageReceiver("TipPanelShowTip",
                                       Corvale::Framework::Runtime::HotFix::UI::MessageReceiver::Of(this, "tips",
                                                                                                    [&tips](const std::any& a) {
            if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
        ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
        ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
        ASSERT_TRUE(StepUntilHub());

        const std::string tip = Engine::Format(GameRoot::kWriteFailedTip, c.reason);
        ASSERT_TRUE(harness->StepUntil(
            [&] {
            const TipPanel* panel = UI().Get<TipPanel>();
            return panel && panel->CurShowTipInfo().Info == tip;
            },
            120, "the tip that progress cannot be kept"));
        root->Framework().GetPreferences().SetInt("AfterTheTip", 1);
        harness->StepSeconds(1.f);
        EXPECT_EQ(std::count(tips.begin(), tips.end(), tip), 1);
        EXPECT_TRUE(
            harness->Log().Contains(Engine::LogLevel::Error, "cannot write the device id " + (data / "device_id").string()));
        EXPECT_TRUE(
            harness->Log().Contains(Engine::LogLevel::Error, "preferences not saved to " + (data / "prefs.json").string()));
        root.reset();
        ::chmod(data.c_str(), 0700);
    }
}
