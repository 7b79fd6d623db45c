/*
 * Runs the publisher login of CorvaleMultiAdRuntime headless, from the choice of the user id to
 * the answer that reaches loginCb. Login puts a preference file, the setting service and a
 * scriptable PublisherSdk behind the runtime's static entry points. A test seeds the stored keys
 * or scripts the SDK first, then runs the routine as a task, and reads the outcome from the SDK's
 * counters, the preference file, the log and the recorded answers. The stored keys useID and
 * isTapLogined carry the state from one start to the next and decide whether a login is needed.
 */
#include "services/CorvaleMultiAdRuntime.h"

#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/settings/Settings.h"
#include "engine/testing/Harness.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvale::Framework::Runtime::CoreMain;
using Corvale::Framework::Runtime::SettingComponent;
using Engine::PublisherSdk;
using Halvek::CorvaleMultiAdRuntime;

namespace {

constexpr const char* kAccount = "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6f"; // the stand-in account's openid
constexpr const char* kClientId = "hv7k2m9q4x1p8r3t6w";
constexpr const char* kClientToken = "Qm4tW9zR2xK7pL3vN8cJ5hF1dS6gB0yA4eU7iO2o";

// One call of loginCb together with the state around it at that moment. The samples have to be
// taken inside the callback, because the same values read after the routine could not show what
// was already settled and what came later.
struct Answer {
    int code;
    std::string message;
    bool unlocked;    // _tapLogined as loginCb saw it
    int coreInitSeen; // the SDK core's initialisations when loginCb ran
};

// A headless app with the setting service on a preference file, the desktop publisher SDK on the app's
// main-thread queue and the runtime made with the given client id.
struct Login {
    explicit Login(const std::string& clientId = kClientId, bool withSdk = true, bool withSetting = true)
    {
        // The component is made and initialised even when withSetting is false; the flag only
        // decides whether CoreMain can find it. Tests can therefore seed keys through setting in
        // either case.
        setting = Engine::GameObject::Create("Setting")->AddComponent<SettingComponent>();
        setting->Init(&prefs);
        if (withSetting) CoreMain::Setting = setting;
        if (withSdk) CorvaleMultiAdRuntime::SetPublisherSdk(&sdk);
        // The credentials are set before Instance is called, since the runtime is to be made with
        // this client id.
        CorvaleMultiAdRuntime::SetCredentials(clientId, kClientToken);
        runtime = CorvaleMultiAdRuntime::Instance();
    }
    // The SDK pointer, the credentials and the CoreMain services are static and would outlive this
    // object. The SDK is a member, so its pointer has to be withdrawn here, before the members are
    // destroyed. Tests that build one Login per case rely on this to start each case afresh.
    ~Login()
    {
        CorvaleMultiAdRuntime::SetPublisherSdk(nullptr);
        CorvaleMultiAdRuntime::SetCredentials("", "");
        CoreMain::Reset();
    }

    // Hands back the routine without waiting for it, so a test can look at the state part-way. The
    // callback captures this, so the Login must stay alive and in place until the answer has
    // arrived.
    Engine::Task<std::string> Start(const std::string& antiUserId = "", bool skipTapLogin = false, bool showConnect = false)
    {
        return runtime->PublisherLogIn(
            antiUserId,
            [this](int code, const std::string& message) {
            answers.push_back({code, message, runtime->TapLogined(), sdk.GetCounts().coreInit});
            },
            skipTapLogin, showConnect);
    }
    // Runs the routine to its end and lets the kit's answer arrive; its result.
    std::string Finish(Engine::Task<std::string>& task)
    {
        EXPECT_TRUE(harness.StepUntil([&] { return task.IsDone(); }, 30, "the login routine"));
        // The kit answers through the app's main-thread queue, which may happen after the routine
        // has ended. Without these extra frames answers could still be empty when the test looks
        // at it.
        harness.StepFrames(3);
        // A result is read only from a finished task. On a timeout the placeholder text makes the
        // caller's comparison fail as well, instead of reading a result that is not there.
        return task.IsDone() ? task.Result() : "(still running)";
    }
    std::string Run(const std::string& antiUserId = "", bool skipTapLogin = false, bool showConnect = false)
    {
        auto task = Start(antiUserId, skipTapLogin, showConnect);
        return Finish(task);
    }

    // What the next start of the game reads: the preference file as written.
    Engine::Preferences Stored() const { return Engine::Preferences(prefs.File()); }
    bool Logged(const std::string& text) const { return harness.Log().Contains(text); }
    // Searches every log line for the full client token, client id and account id. A shortened id
    // passes, which the profile line of a first login depends on.
    void ExpectNoSecretsLogged()
    {
        for (const Engine::LogLine& line : harness.Log().Lines()) {
            for (const char* secret : {kClientToken, kClientId, kAccount}) {
                EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
            }
        }
    }

    // The order of these members matters. prefs needs the harness's data directory, and sdk needs
    // its main queue as well as settings and urls, so they are built after those and destroyed
    // before them. The harness is mutable so that the const method Logged can read its log.
    mutable Engine::Testing::Harness harness;
    Engine::Preferences prefs{harness.DataDir() / Engine::Preferences::kFileName};
    Engine::Settings settings;
    Engine::UrlOpener urls{Engine::UrlOpener::Mode::Record};
    PublisherSdk sdk{harness.GetApp().MainQueue(), settings, urls, kAccount};
    SettingComponent* setting = nullptr;
    CorvaleMultiAdRuntime* runtime = nullptr;
    std::vector<Answer> answers;
};

} // namespace

TEST(PublisherLogIn, FirstStartMakesAGuidThenLogsInAndKeepsTheOpenId)
{
    Login login;
    auto task = login.Start();
    // Read before a single frame is stepped: the GUID must already be in the file when Start
    // returns. An interrupted login thus leaves an id behind, and Finish below then sees the
    // openid take its place.
    const std::string guid = login.Stored().GetString("useID");
    EXPECT_TRUE(Engine::DeviceId::IsGuid(guid)) << guid;

    EXPECT_EQ(login.Finish(task), kAccount);
    EXPECT_EQ(login.sdk.GetCounts().loginInit, 1);
    EXPECT_EQ(login.sdk.GetCounts().login, 1);
    EXPECT_EQ(login.sdk.GetCounts().profile, 1);
    EXPECT_EQ(login.Stored().GetString("useID"), kAccount);
    EXPECT_EQ(login.Stored().GetInt("isTapLogined"), 1);
    EXPECT_EQ(CorvaleMultiAdRuntime::UserID(), kAccount);
    EXPECT_EQ(login.sdk.LastStartupUser(), kAccount);
    // True because this id came from a login made in this run. The same kind of id taken from the
    // preference file counts as false, as the next test shows.
    EXPECT_TRUE(login.sdk.LastStartupWasPublisherUser());
    EXPECT_EQ(login.sdk.LastConfig().gameId, kClientId);
    EXPECT_TRUE(login.sdk.LastConfig().usePublisherLogin);
    EXPECT_FALSE(login.sdk.LastConfig().showSwitchAccount);
    ASSERT_EQ(login.answers.size(), 1u);
    EXPECT_EQ(login.answers[0].code, 500);

    // The profile line carries just the first four characters of the account, "6f1c…", so it can
    // be expected here and still pass the search for the whole id below.
    for (const char* line :
         {"[广告]： Publisher 登录记录：0", "[广告]： Publisher 开始登录", "[广告]： Publisher 登录成功",
          "[广告]： Publisher 登录成功 profile: 6f1c…", "[广告]： code: 500 error Message: 已通过防沉迷检查"}) {
        EXPECT_TRUE(login.Logged(line)) << line;
    }
    login.ExpectNoSecretsLogged();
}

// With isTapLogined at 1 the stored useID goes straight to the kit: neither a login nor a profile
// fetch is made, yet the caller still gets its one answer.
TEST(PublisherLogIn, SecondStartHandsTheStoredIdOverWithoutALogin)
{
    Login login;
    login.setting->SetString("useID", "openid-stored");
    login.setting->SetInt("isTapLogined", 1);
    EXPECT_EQ(login.Run(), "openid-stored");
    EXPECT_EQ(login.sdk.GetCounts().login, 0);
    EXPECT_EQ(login.sdk.GetCounts().profile, 0);
    EXPECT_TRUE(login.Logged("[广告]： Publisher 登录记录：1"));
    EXPECT_EQ(login.sdk.LastStartupUser(), "openid-stored");
    EXPECT_FALSE(login.sdk.LastStartupWasPublisherUser());
    ASSERT_EQ(login.answers.size(), 1u);
}

// A cancel ends the attempt before the profile fetch, and the GUID serves as the user id. Since
// isTapLogined stays 0, the stored GUID is not mistaken for an account and the next run tries the
// login again.
TEST(PublisherLogIn, ACancelledLoginHandsTheGuidOverAndLogsInAgainNextTime)
{
    Login login;
    login.sdk.ScriptLogin({false, PublisherSdk::kLoginCancelled, "用户取消"});
    const std::string guid = login.Run();
    EXPECT_TRUE(Engine::DeviceId::IsGuid(guid)) << guid;
    EXPECT_EQ(login.Stored().GetString("useID"), guid);
    EXPECT_EQ(login.Stored().GetInt("isTapLogined"), 0);
    EXPECT_EQ(login.sdk.GetCounts().profile, 0);
    EXPECT_EQ(login.sdk.LastStartupUser(), guid);
    EXPECT_FALSE(login.sdk.LastStartupWasPublisherUser());
    EXPECT_TRUE(login.Logged("[广告]： encounter exception:80002 message:用户取消"));
    EXPECT_TRUE(login.Logged("[广告]： 登录取消"));
    ASSERT_EQ(login.answers.size(), 1u);

    // The scripted cancel applied to the first login alone, so this second one succeeds and its
    // account id replaces the GUID as the result.
    EXPECT_EQ(login.Run(), kAccount);
    EXPECT_EQ(login.sdk.GetCounts().login, 2);
}

// A given id goes to the kit as it is, and the stored one stays: with the login skipped (the kit told
// not to use the publisher account) and after an earlier login.
TEST(PublisherLogIn, AGivenUserIdIsUsedUnchangedAndNotStored)
{
    struct Case {
        bool skipTapLogin;
        const char* storedId; // with "isTapLogined" 1; nullptr: a first start
    };
    for (const Case c : {Case{true, nullptr}, Case{false, "openid-stored"}}) {
        Login login;
        if (c.storedId) {
            login.setting->SetString("useID", c.storedId);
            login.setting->SetInt("isTapLogined", 1);
        }
        EXPECT_EQ(login.Run("player-42", c.skipTapLogin), "player-42");
        // Neither case writes the given id. On a first start no GUID is made either, and after an
        // earlier login the stored openid is still there for a later run without a given id.
        EXPECT_EQ(login.Stored().GetString("useID"), c.storedId ? c.storedId : "");
        EXPECT_EQ(login.sdk.GetCounts().login, 0);
        EXPECT_EQ(login.sdk.LastStartupUser(), "player-42");
        EXPECT_FALSE(login.sdk.LastStartupWasPublisherUser());
        // Skipping the login turns the kit's publisher account off, and the login record is then
        // not logged. In the second case the record is logged, but the given id still wins over
        // the stored one.
        EXPECT_EQ(login.sdk.LastConfig().usePublisherLogin, !c.skipTapLogin);
        EXPECT_EQ(login.Logged("Publisher 登录记录"), !c.skipTapLogin);
        EXPECT_EQ(login.answers.size(), 1u);
    }
}

TEST(PublisherLogIn, EachKitCodeGetsItsReactionAndReachesTheCaller)
{
    // entered is the SDK's count of players let in, unlocked the expected _tapLogined, and
    // connectInits the number of connect initialisations from both sources, the code and
    // showConnect.
    struct Case {
        int code;
        bool showConnect;
        int entered;
        bool unlocked;
        int connectInits;
    };
    // Codes 500, 1050 and 1095 let the player in; 1001, 9002 and 1030 do not. 1050 and 1095 start
    // connect once by themselves, and showConnect adds one more whatever the code. So 1095 with
    // showConnect gives 1 + 1 = 2, and 9002 with it gives 0 + 1 = 1.
    const Case cases[] = {
        {500, false, 1, true, 0},   {1050, false, 1, true, 1},  {1095, false, 1, true, 1},
        {1001, false, 0, false, 0}, {9002, false, 0, false, 0}, {1030, false, 0, false, 0},
        {500, true, 1, true, 1},    {1095, true, 1, true, 2},   {9002, true, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + (c.showConnect ? " with connect" : ""));
        Login login;
        login.setting->SetString("useID", "openid-stored");
        login.setting->SetInt("isTapLogined", 1);
        login.sdk.ScriptAntiAddictionCodes({c.code});
        EXPECT_EQ(login.Run("", false, c.showConnect), "openid-stored");

        ASSERT_EQ(login.answers.size(), 1u);
        EXPECT_EQ(login.answers[0].code, c.code);
        EXPECT_EQ(login.answers[0].message, PublisherSdk::MessageFor(c.code));
        EXPECT_EQ(login.answers[0].unlocked, c.unlocked) << "_tapLogined is settled before loginCb runs";
        EXPECT_EQ(login.answers[0].coreInitSeen, 0) << "the connect handler runs after loginCb";
        EXPECT_EQ(login.runtime->TapLogined(), c.unlocked);
        EXPECT_EQ(login.sdk.EnteredCount(), c.entered);
        EXPECT_EQ(login.sdk.GetCounts().connectInit, c.connectInits);
        // Together with the 0 seen inside the callback, a 1 here proves the order: the core is
        // initialised for connect only after loginCb has returned its answer to the caller.
        EXPECT_EQ(login.sdk.GetCounts().coreInit, c.showConnect ? 1 : 0);
        EXPECT_TRUE(
            login.Logged("[广告]： code: " + std::to_string(c.code) + " error Message: " + PublisherSdk::MessageFor(c.code)));
        login.ExpectNoSecretsLogged();
    }
}

// The player is told (and stays on the begin page) instead of waiting on a login that never ends.
TEST(PublisherLogIn, AFailedProfileFetchReachesTheCallerWithTheFailureCode)
{
    Login login;
    // Unlike a cancel, a failure with another code does not end the attempt: the routine logs it
    // and goes on to the profile fetch, which is made to fail as well.
    login.sdk.ScriptLogin({false, 40001, "network"});
    login.sdk.ScriptProfileFailure("timeout");
    EXPECT_EQ(login.Run(), "");
    EXPECT_TRUE(login.Logged("[广告]： encounter exception:40001 message:network"));
    EXPECT_EQ(login.sdk.GetCounts().profile, 1) << "the profile is still tried after a failed login";
    ASSERT_EQ(login.answers.size(), 1u);
    EXPECT_EQ(login.answers[0].code, CorvaleMultiAdRuntime::kProfileFailed);
    EXPECT_FALSE(login.answers[0].unlocked);
    // The kit was never initialised, so the answer came from the login routine itself and not from
    // a kit code.
    EXPECT_EQ(login.sdk.GetCounts().kitInit, 0);
    EXPECT_EQ(login.Stored().GetInt("isTapLogined"), 0);
    EXPECT_TRUE(login.harness.Log().Contains(Engine::LogLevel::Error, "[广告]： Publisher 获取账号信息失败：timeout"));
}

TEST(PublisherLogIn, ABlankClientIdStopsOnlyAnSdkThatNeedsOne)
{
    // stops means that the routine gives up before any initialisation. The blank test covers white
    // space too, so " \t" stops like an empty id, while an SDK that needs no client id runs on to
    // the account.
    struct Case {
        bool requiresClientId;
        const char* clientId;
        bool stops;
    };
    for (const Case c : {Case{true, "", true}, Case{true, " \t", true}, Case{false, "", false}}) {
        SCOPED_TRACE(std::string("client id '") + c.clientId + "'");
        Login login(c.clientId);
        // Set after the runtime already exists, which works because the requirement is checked
        // when the routine runs.
        login.sdk.SetRequiresClientId(c.requiresClientId);
        const std::string result = login.Run();
        bool errorLine = false;
        for (const Engine::LogLine& line : login.harness.Log().Lines()) {
            errorLine |= line.level == Engine::LogLevel::Error && line.text == "Tap Client ID 为空";
        }
        EXPECT_EQ(errorLine, c.stops);
        EXPECT_EQ(result, c.stops ? "" : kAccount);
        EXPECT_EQ(login.sdk.GetCounts().loginInit, c.stops ? 0 : 1);
        EXPECT_EQ(login.sdk.GetCounts().kitInit, c.stops ? 0 : 1);
        // A stopped routine does not call loginCb at all, so a caller learns of it from the empty
        // result and the error line.
        EXPECT_EQ(login.answers.size(), c.stops ? 0u : 1u);
    }
}

TEST(PublisherLogIn, AMissingServiceIsNamedAndNothingStarts)
{
    struct Case {
        bool withSdk, withSetting;
        const char* named;
    };
    for (const Case c : {Case{false, true, "no publisher SDK"}, Case{true, false, "the setting service"}}) {
        // The fixture still owns an SDK and a setting component when they are not registered, so
        // the counters and the preference file can be read to show that nothing touched them.
        Login login(kClientId, c.withSdk, c.withSetting);
        EXPECT_EQ(login.Run(), "");
        EXPECT_TRUE(login.harness.Log().Contains(Engine::LogLevel::Warning, c.named)) << c.named;
        EXPECT_EQ(login.sdk.GetCounts().login, 0);
        EXPECT_EQ(login.sdk.GetCounts().kitInit, 0);
        EXPECT_TRUE(login.answers.empty());
        // The check for the services comes before the GUID is made: a start that cannot go on
        // leaves no id behind.
        EXPECT_FALSE(login.Stored().HasKey("useID"));
    }
}
