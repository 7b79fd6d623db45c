// The runtime over the desktop adapters and the ad simulator (worker-thread answers), and the remote rate
// file served over https by the loopback test server.

#include "AdRuntimeRig.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/AdSimulator.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "services/AdPlatforms.h"

#include <iostream>
#include <thread>

using namespace AdTest;
using namespace std::chrono_literals;
using Engine::AdShowOutcome;
using Engine::Testing::HttpTestServer;
using Halvek::SimulatedAdsPlatform;

namespace {

// The rig with the real adapters over a simulator whose answers come from a worker thread.
struct SimulatorRig : AdRig {
    // With fakes off the base class sets no adapter factory. It already fetches the runtime,
    // before the simulator is installed, which works because the tests call InitAd only after this
    // constructor.
    explicit SimulatorRig(const CorvaleMultiAdRuntime::SceneSettings& scene, bool install = true) : AdRig(scene, /*fakes*/ false)
    {
        ads.SetDefaultLoadDelay(0.1f);
        ads.SetAdLength(0.5f);
        if (install) SimulatedAdsPlatform::InstallSimulator(&ads);
        stepHook = harness.GetApp().AddHook(Engine::FramePhase::Update, [this](float) { ads.Update(harness.Dt()); });
    }
    // The hook goes first because it calls into ads on every frame. The pool is shut down while
    // ads still exists, since the worker's jobs answer for it; the base destructor then clears the
    // runtime's settings.
    ~SimulatorRig()
    {
        harness.GetApp().RemoveHook(stepHook);
        SimulatedAdsPlatform::InstallSimulator(nullptr);
        workers.Shutdown();
    }

    // Steps frames until the condition holds, testing it before the first step. After 600 frames
    // it records a failure, prints the log and returns false, so the caller's ASSERT_TRUE ends the
    // test instead of letting it hang.
    bool Until(const std::function<bool()>& done, const std::string& what)
    {
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            harness.StepFrames(1);
            std::this_thread::sleep_for(1ms); // the worker answers between frames
        }
        ADD_FAILURE() << "timed out waiting for " << what;
        for (const auto& line : harness.Log().Lines()) std::cerr << line.text << "\n";
        return false;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Waiting before the step means that an answer already in the worker's hands is queued
            // in time for this frame to deliver it.
            workers.WaitIdle();
            harness.StepFrames(1);
        }
    }

    Engine::WorkerPool workers{harness.GetApp().MainQueue(), 1};
    Engine::AdSimulator ads{workers};
    int stepHook = 0;
};

// Set during static initialisation, which runs on the thread that starts the program, the same one
// that later runs the tests and steps the frames.
const std::thread::id kMainThread = std::this_thread::get_id();

} // namespace

TEST(AdRuntimeSimulator, WorkerAnswersReachTheHandlersOnTheMainThreadOnce)
{
    SimulatorRig rig(Scene({Record("TapAdPlatform", 1, "r0", {{"RewardIDList", "r1"}})}));
    rig.runtime->InitAd();
    ASSERT_TRUE(rig.Until([&] { return rig.Logged("加载结果：r0 True TapAdPlatform"); }, "the first video"));
    EXPECT_EQ(rig.LogCount("[广告]： 初始化成功：TapAdPlatform"), 1);

    int rewards = 0;
    std::vector<std::thread::id> threads;
    rig.runtime->ShowAds(
        [&] {
        ++rewards;
        threads.push_back(std::this_thread::get_id());
        },
        [&] { ADD_FAILURE() << "no failure expected"; });
    // The reward comes before the close, so waiting for the reward alone would leave the show
    // still pending.
    ASSERT_TRUE(rig.Until([&] { return rewards > 0 && !rig.runtime->HasPendingShow(); }, "the reward and the close"));
    // Extra frames in which a duplicate reward would turn up, and in which the preload that
    // follows the close can finish.
    rig.Frames(30);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(threads, std::vector<std::thread::id>{kMainThread});
    EXPECT_EQ(rig.ads.GetCounts().show, 1);
    // One result from the load after the init and one from the load after the close.
    EXPECT_EQ(rig.LogCount("加载结果：r0 True"), 2) << "the next video is preloaded after the close";

    // Closed early or failing to play: no answer at all.
    for (AdShowOutcome outcome : {AdShowOutcome::CloseEarly, AdShowOutcome::PlayFailure}) {
        rig.ads.ScriptShow(outcome);
        int answers = 0;
        // Both callbacks raise the same counter, so 0 rules out a reward as well as a failure.
        rig.runtime->ShowAds([&] { ++answers; }, [&] { ++answers; });
        rig.Frames(60);
        EXPECT_EQ(answers, 0);
    }
}

TEST(AdRuntimeSimulator, NoFillOnEveryIdFailsTheRequestOnceOnTheMainThread)
{
    SimulatorRig rig(Scene({Record("TapAdPlatform", 1, "r0", {{"RewardIDList", "r1"}})}));
    // Two rounds of no fill for each of the two ids, four in all: the first round is used up by
    // the loads the runtime starts after the init, the second by the loads made for the show
    // request. An unscripted load could fill and pay the request.
    for (int i = 0; i < 2; ++i) {
        rig.ads.ScriptLoad("r0", false, 0.1f);
        rig.ads.ScriptLoad("r1", false, 0.1f);
    }
    rig.runtime->InitAd();
    ASSERT_TRUE(rig.Until([&] { return rig.Logged("没有可用的广告平台"); }, "the runtime's own loads to fail"));
    int fails = 0;
    std::vector<std::thread::id> threads;
    rig.runtime->ShowAds([] { ADD_FAILURE() << "no reward expected"; },
                         [&] {
        ++fails;
        threads.push_back(std::this_thread::get_id());
    });
    // Still 0 when ShowAds returns: the request first tries its own loads, and the failure arrives
    // in a later frame.
    EXPECT_EQ(fails, 0);
    ASSERT_TRUE(rig.Until([&] { return fails > 0; }, "the request's failure"));
    rig.Frames(30);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(threads, std::vector<std::thread::id>{kMainThread});
}

TEST(AdRuntimeSimulator, WithoutASimulatorTheInitFailsWithOneWarning)
{
    SimulatorRig rig(Scene({Record("TapAdPlatform", 1)}), /*install*/ false);
    rig.runtime->InitAd();
    rig.Frames(5);
    EXPECT_EQ(rig.LogCount("no ad network installed"), 1);
    EXPECT_TRUE(rig.Logged("[广告]： 初始化失败：TapAdPlatform"));
    int fails = 0;
    rig.runtime->ShowAds(nullptr, [&] { ++fails; });
    rig.Frames(5);
    EXPECT_EQ(fails, 1);
    // The show fails as well, but the warning count stays at 1, so a request does not repeat the
    // warning from the init.
    EXPECT_EQ(rig.LogCount("no ad network installed"), 1);
}

namespace {

// Both the route that the test server answers and a text that must not appear in the log.
constexpr const char* kRatePath = "/AdConfig/CorvaleAdRate.json";
constexpr const char* kAppId = "app-id-never-logged";
constexpr const char* kAppKey = "app-key-never-logged";

// One TLS loopback server for the suite; each test gets a rig whose runtime asks it over https.
class AdRemoteRates : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The directory comes first because the server starts on its path; the teardown drops them
        // in the opposite order.
        dir = std::make_unique<Engine::Testing::TempDir>("halvek-adrates");
        server = std::make_unique<HttpTestServer>();
        // Only stored here; SetUp checks it, so when the server cannot start, each test fails with
        // a message before its body runs.
        started = server->Start(dir->Path(), /*tls*/ true);
    }
    static void TearDownTestSuite()
    {
        server.reset();
        dir.reset();
    }

    struct RemoteRig : AdRig {
        RemoteRig(const CorvaleMultiAdRuntime::SceneSettings& scene, const std::string& url) : AdRig(scene, true, url)
        {
            // Lets the client verify the test server's certificate against the authority the
            // server itself supplies.
            http.SetCaFile(server->CaFile());
            // The base constructor has already fetched the runtime with its URL, but the request
            // goes out only in InitAd, so setting the client here is early enough.
            CorvaleMultiAdRuntime::SetHttpClient(&http);
        }
        ~RemoteRig()
        {
            // The runtime holds a plain pointer to http, so it is cleared before that member is
            // destroyed, and the pool that carries the requests is stopped after that.
            CorvaleMultiAdRuntime::SetHttpClient(nullptr);
            workers.Shutdown();
        }
        // Steps until the rate file's answer is handled, then lets the fakes answer.
        void AwaitRates()
        {
            // Each turn sleeps 2 ms, so the wait allows at least 2 s of real time for the network.
            // If the init is no longer waiting, the loop ends without a step.
            for (int i = 0; i < 1000 && runtime->InitWaiting(); ++i) {
                harness.StepFrames(1);
                std::this_thread::sleep_for(2ms);
            }
            EXPECT_FALSE(runtime->InitWaiting()) << "the rate file never answered";
            // The answer has only started the chosen network's init; its result and the loads that
            // follow wait in the fakes' queue until this runs them.
            Settle();
        }
        void ExpectNothingSecretLogged() const
        {
            for (const Engine::LogLine& line : harness.Log().Lines()) {
                // The port is searched with its colon, so that the same digits elsewhere in a log
                // line do not count as a match.
                for (const std::string& secret :
                     {std::string(kAppId), std::string(kAppKey), std::string(kRatePath), ":" + std::to_string(server->Port())}) {
                    EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
                }
            }
        }

        Engine::WorkerPool workers{harness.GetApp().MainQueue(), 2};
        // Declared after workers because it is built on them, and so destroyed before them.
        Engine::HttpClient http{workers};
    };

    void SetUp() override { ASSERT_TRUE(started) << "cannot start the loopback https server"; }

    static std::string Url()
    {
        return CorvaleMultiAdRuntime::MakeRemoteUrl("https://127.0.0.1:" + std::to_string(server->Port()));
    }
    static CorvaleMultiAdRuntime::SceneSettings TwoNetworks(AdInitMode mode = AdInitMode::OpenMode)
    {
        // Local weights of 99 to 1 differ from every weight list the server sends, so the
        // resulting list shows whether the remote or the local one was used.
        SingleAdConfig tap = Record("TapAdPlatform", 99, "t");
        tap.AppId = kAppId;
        tap.AppKey = kAppKey;
        return Scene({tap, Record("AnyThinkPlatform", 1, "y")}, mode);
    }

    static inline std::unique_ptr<Engine::Testing::TempDir> dir;
    static inline std::unique_ptr<HttpTestServer> server;
    static inline bool started = false;
};

} // namespace

TEST_F(AdRemoteRates, TheRemoteListReplacesTheLocalOneOrFallsBackToIt)
{
    using Route = HttpTestServer::Route;
    struct Case {
        const char* what;
        Route route;
        std::vector<std::string> valid; // the valid list after the answer
        std::vector<int> rates;
        bool localFallbackLogged;
    };
    // Usable remote weights become shares of 100: 3 and 1 add up to 4, giving 75 and 25, and a
    // single weight of 2 gives 100. A list that is readable but matches nothing leaves the valid
    // list empty, with no fallback. A 200 answer that cannot be used falls back to 99 and 1
    // without the log line; a failed request falls back too, and logs it.
    const std::vector<Case> cases = {
        {"remote weights",
         Route("GET", kRatePath, 200, R"({"AdRate":{"AnyThinkPlatform":3,"TapAdPlatform":1}})"),
         {"AnyThinkPlatform", "TapAdPlatform"},
         {75, 25},
         false},
        {"a name missing from the configuration and a zero weight are skipped",
         Route("GET", kRatePath, 200, R"({"AdRate":{"NoSuchNetwork":5,"TapAdPlatform":0,"AnyThinkPlatform":2}})"),
         {"AnyThinkPlatform"},
         {100},
         false},
        {"a list naming nothing configured leaves no network",
         Route("GET", kRatePath, 200, R"({"AdRate":{"NoSuchNetwork":5}})"),
         {},
         {},
         false},
        {"a body that is no JSON",
         Route("GET", kRatePath, 200, "<html>busy</html>"),
         {"TapAdPlatform", "AnyThinkPlatform"},
         {99, 1},
         false},
        {"an AdRate of null",
         Route("GET", kRatePath, 200, R"({"AdRate":null})"),
         {"TapAdPlatform", "AnyThinkPlatform"},
         {99, 1},
         false},
        {"an error status", Route("GET", kRatePath, 503, "down"), {"TapAdPlatform", "AnyThinkPlatform"}, {99, 1}, true},
        {"no file", Route("GET", "/elsewhere", 200, "{}"), {"TapAdPlatform", "AnyThinkPlatform"}, {99, 1}, true},
    };
    for (const Case& c : cases) {
        server->SetRoutes({c.route});
        // Built inside the loop so that it is gone before the next case: the runtime is one per
        // process and AdRig's constructor checks that none is left over.
        RemoteRig rig(TwoNetworks(), Url());
        rig.runtime->InitAd();
        // InitAd returns while the request is on its way; the answer can be handled only by the
        // frames that AwaitRates steps.
        EXPECT_TRUE(rig.runtime->InitWaiting()) << c.what;
        rig.AwaitRates();
        EXPECT_EQ(rig.ValidNames(), c.valid) << c.what;
        std::vector<int> rates;
        for (const auto& record : rig.runtime->ValidConfigs()) rates.push_back(record.Rate);
        EXPECT_EQ(rates, c.rates) << c.what;
        EXPECT_EQ(rig.Logged("[广告]： 远端广告配置读取失败，使用本地配置"), c.localFallbackLogged) << c.what;
        // A platform is current exactly when the valid list is not empty.
        EXPECT_EQ(rig.Current() != "(none)", !c.valid.empty()) << c.what;
        rig.ExpectNothingSecretLogged();
    }
    // Shows that requests did reach the server, since cases that expect the local list could also
    // pass without one.
    ASSERT_FALSE(server->Requests().empty());
    EXPECT_EQ(server->Requests().back()["method"], "GET");
}

TEST_F(AdRemoteRates, ATimeOutFallsBackToTheLocalWeights)
{
    // The answer is held back for 3 s, ten times the 300 ms limit set below. It names only
    // AnyThinkPlatform, so using it would give a different list from the one expected.
    server->SetRoutes({HttpTestServer::Route("GET", kRatePath, 200, R"({"AdRate":{"AnyThinkPlatform":1}})", {}, false, 3.0)});
    RemoteRig rig(TwoNetworks(), Url());
    // Has to be set before InitAd, which sends the request.
    rig.runtime->RemoteTimeout = 300ms;
    rig.runtime->InitAd();
    rig.AwaitRates();
    EXPECT_TRUE(rig.Logged("[广告]： 远端广告配置读取失败，使用本地配置"));
    EXPECT_EQ(rig.ValidNames(), (std::vector<std::string>{"TapAdPlatform", "AnyThinkPlatform"}));
    EXPECT_EQ(rig.Current(), "TapAdPlatform");
}

TEST_F(AdRemoteRates, TheDayModeReadsTheDateHeaderOrElseTheLocalClock)
{
    // The local clock's day depends on the time zone; in UTC the rig's fixed time falls on 1 March
    // on every machine.
    Engine::Testing::UtcZone utc;
    using Route = HttpTestServer::Route;
    const std::string body = R"({"AdRate":{"TapAdPlatform":1}})";
    struct Case {
        const char* what;
        Route route;
        int day;
    };
    // 10 February is day 31 + 10 = 41, and the rig's clock stands at 1 March, day 31 + 28 + 1 =
    // 60, so the stored day tells which source was read.
    const std::vector<Case> cases = {
        {"the Date header's day", Route("GET", kRatePath, 200, body, {{"Date", "Tue, 10 Feb 2026 12:00:00 GMT"}}, true), 41},
        {"no Date header: the local clock", Route("GET", kRatePath, 200, body, {}, true), 60},
        {"an unreadable Date header: the local clock", Route("GET", kRatePath, 200, body, {{"Date", "soon"}}, true), 60},
    };
    for (const Case& c : cases) {
        server->SetRoutes({c.route});
        RemoteRig rig(TwoNetworks(AdInitMode::DayMode), Url());
        rig.runtime->InitAd();
        rig.AwaitRates();
        EXPECT_EQ(rig.Current(), "TapAdPlatform") << c.what;
        // Stored reads the preferences file anew, so this also checks that the day was written to
        // disk.
        EXPECT_EQ(rig.Stored().GetInt("AdDayOfYear"), c.day) << c.what;
        EXPECT_EQ(rig.Stored().GetString("AdInitPlatform"), "TapAdPlatform") << c.what;
    }
}

TEST_F(AdRemoteRates, AShowWhileTheFileIsAwaitedFailsAtOnceAndASecondInitReplacesTheFirst)
{
    server->SetRoutes({HttpTestServer::Route("GET", kRatePath, 200, R"({"AdRate":{"AnyThinkPlatform":1}})", {}, false, 0.3)});
    RemoteRig rig(TwoNetworks(), Url());
    rig.runtime->InitAd();
    ASSERT_TRUE(rig.runtime->InitWaiting());
    // No network has been chosen yet, so the request is turned down inside the call and the
    // failure is counted by the time Show returns.
    Request& early = rig.Show();
    EXPECT_EQ(early.fails, 1);

    rig.runtime->InitAd();
    rig.AwaitRates();
    // 40 turns of 10 ms make at least 400 ms, longer than the 0.3 s for which the server holds
    // each answer, so an answer to the first request would have arrived by the end.
    for (int i = 0; i < 40; ++i) {
        rig.harness.StepFrames(1);
        std::this_thread::sleep_for(10ms); // time for a first answer that was not cancelled
    }
    rig.Settle();
    EXPECT_EQ(rig.Current(), "AnyThinkPlatform");
    EXPECT_EQ(rig.Net("AnyThinkPlatform").inits, 1) << "the first request's answer must not start a second init";
}

TEST_F(AdRemoteRates, PlainHttpOffLoopbackIsRefusedAndTheLocalWeightsAreUsed)
{
    // A documentation address: the client refuses plain http off loopback before any connection.
    RemoteRig rig(TwoNetworks(), CorvaleMultiAdRuntime::MakeRemoteUrl("http://192.0.2.1"));
    // AwaitRates copes with a refusal that is reported at once as well as with one that arrives in
    // a later frame.
    rig.runtime->InitAd();
    rig.AwaitRates();
    EXPECT_TRUE(rig.Logged("[广告]： 远端广告配置读取失败，使用本地配置"));
    EXPECT_EQ(rig.ValidNames(), (std::vector<std::string>{"TapAdPlatform", "AnyThinkPlatform"}));
    rig.ExpectNothingSecretLogged();
    EXPECT_FALSE(rig.Logged("192.0.2.1"));
    EXPECT_EQ(CorvaleMultiAdRuntime::MakeRemoteUrl(""), "");
    // The slash at the end of the base is not doubled in the result.
    EXPECT_EQ(CorvaleMultiAdRuntime::MakeRemoteUrl("https://files.example/"),
              "https://files.example/AdConfig/CorvaleAdRate.json");
}
