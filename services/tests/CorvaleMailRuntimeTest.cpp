// The online-service client against the loopback https server: the choice of a server, the requests
// and ranks with their bodies, and every request family's answer to the failures a service can give.

#include "services/CorvaleMailRuntime.h"
#include "framework/build/BuildConfiguration.h"

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using CorvaleMail::Runtime::CorvaleMailRuntime;
using Engine::Testing::HttpTestServer;
using Route = HttpTestServer::Route;
using namespace std::chrono_literals;
namespace Data = CorvaleMail::Runtime::Data;

namespace {

// "Tue, 10 Feb 2026 12:00:00 GMT"
constexpr std::int64_t kServedSeconds = 1770724800;
const std::vector<std::pair<std::string, std::string>> kServedDate = {{"Date", "Tue, 10 Feb 2026 12:00:00 GMT"}};

// The server and its directory are shared by the whole suite, while the harness, the workers and
// the http client are new for each test. A test usually sets its routes, starts a call on the
// client, steps frames through Await() until the task ends, and then looks at what the server was
// asked and what was logged.
class CorvaleMailRuntimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The client reads the build's version when it is made; without an asset system that read warns
        // once per process, before any test's log starts.
        CorvaleBuild::Runtime::BuildConfiguration::Instance();
        dir = std::make_unique<Engine::Testing::TempDir>("halvek-mail");
        server = std::make_unique<HttpTestServer>();
        // The result is kept and not asserted here; SetUp() checks it, so a server that did not
        // start makes each test fail with its own message.
        started = server->Start(dir->Path(), /*tls*/ true);
    }
    static void TearDownTestSuite()
    {
        // The server was started on the directory's path, so it goes first and the directory is
        // removed only when nothing serves from it.
        server.reset();
        dir.reset();
    }

    void SetUp() override
    {
        // A fatal failure in SetUp() makes gtest skip the test body, so no test goes on to use a
        // server that is not there.
        ASSERT_TRUE(started) << "cannot start the loopback https server";
        http.SetCaFile(server->CaFile());
        // The client takes its http client through a static pointer, and http is a member of this
        // fixture. TearDown() has to clear the pointer again, or it would outlive the object it
        // points to.
        CorvaleMailRuntime::SetHttpClient(&http);
        CorvaleMailRuntime::SetDefaultServerInfo({Base() + "/list.json"});
        client = CorvaleMailRuntime::Instance();
        // The expected bodies and queries below spell out version 1.3.0, so this value and those
        // strings change together.
        client->appVersion = "1.3.0";
        // The delays of the routes are chosen around this limit: an answer held back for 0.2
        // seconds still arrives in time, one held back for 0.6 seconds does not.
        client->requestTimeout = 300ms;
        server->SetRoutes({});
        // The server's record of requests runs on through the suite, so its length at this point
        // marks where the requests of this test begin.
        seen = server->Requests().size();
    }
    void TearDown() override
    {
        CorvaleMailRuntime::SetHttpClient(nullptr);
        CorvaleMailRuntime::SetDefaultServerInfo({});
        // The workers stop while http and the harness are still alive. The members are destroyed
        // in reverse order, http first, so a worker still running then could use an http client
        // that is gone.
        workers.Shutdown();
    }

    // The port is read on each call and belongs to the running server, so this is of use only
    // between the start and the end of the suite.
    static std::string Base() { return "https://127.0.0.1:" + std::to_string(server->Port()); }

    // Steps frames until the task ended (the workers answer between frames), then hands back its result.
    template <class T>
    T Await(Engine::Task<T> task)
    {
        // There are at most 5000 rounds of one frame and a sleep of at least a millisecond, so a
        // task that never ends costs some five seconds and more before the test gives up. A named
        // task has to be moved in, as the two in the Init test below are.
        for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
            harness.StepFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(task.IsDone()) << "the request never ended";
        // The expectation above only records the failure. Without a finished task there is no
        // result to return, so the exception is what leaves the test.
        if (!task.IsDone()) throw std::runtime_error("the request never ended");
        return task.Result();
    }

    // A chosen server at Base() + "/s" whose channel is "c1".
    void Choose()
    {
        // The list has no force flag, and that is why the second half of the pair below is false.
        // Two requests are spent here, one for the list and one for the channel, and tests that
        // count requests after Choose() include them.
        server->SetRoutes({Route("GET", "/list.json", 200, R"({"urls":[")" + Base() + R"(/s"]})"),
                           Route("POST", "/s/queryChannelDetail", 200, R"({"code":0,"channelInfo":{"channel":"c1"}})")});
        ASSERT_EQ(Await(client->Init("c1")), (std::pair{true, false}));
    }

    // The requests the server got in this test.
    std::vector<nlohmann::json> Asked() const
    {
        // The server's record is copied and the first entries, as many as SetUp() counted, are
        // dropped from the copy; the record itself stays whole for the later tests.
        std::vector<nlohmann::json> all = server->Requests();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(seen));
        return all;
    }

    int Logged(const std::string& text)
    {
        int n = 0;
        // Each line adds 0 or 1, so the result is the number of lines that hold the text, however
        // often one line repeats it.
        for (const Engine::LogLine& line : harness.Log().Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    // The order of these three matters: the workers post to the harness's main queue and http runs
    // on the workers, so each is built after what it uses and destroyed before it.
    Engine::Testing::Harness harness;
    Engine::WorkerPool workers{harness.GetApp().MainQueue(), 2};
    Engine::HttpClient http{workers};
    CorvaleMailRuntime* client = nullptr;
    std::size_t seen = 0; // requests of earlier tests

    static inline std::unique_ptr<Engine::Testing::TempDir> dir;
    static inline std::unique_ptr<HttpTestServer> server;
    static inline bool started = false;
};

} // namespace

// The four listed addresses each stand for one outcome: the first is passed over, /a answers 503,
// /b is accepted, and /c would also answer 200 but is not reached, because the search ends at /b.
TEST_F(CorvaleMailRuntimeTest, InitKeepsTheFirstListedServerThatAnswersTheChannelQuery)
{
    // The names are capitalised here and in the reply of /b, while the other tests write them with
    // a small first letter. Both spellings have to be read alike.
    const std::string list = R"({"IsForceServer":true,"Urls":["http://192.0.2.1/x",")" + Base() + R"(/a",")" + Base() +
        R"(/b",")" + Base() + R"(/c"]})";
    server->SetRoutes(
        {Route("GET", "/list.json", 200, list), Route("POST", "/a/queryChannelDetail", 503, "busy"),
         Route("POST", "/b/queryChannelDetail", 200, R"({"CODE":0,"ChannelInfo":{"Channel":"c1","MinVersionCode":"1.3.0"}})"),
         Route("POST", "/c/queryChannelDetail", 200, R"({"code":0,"channelInfo":{}})")});
    // The first half says that a server was chosen, the second repeats the list's IsForceServer.
    EXPECT_EQ(Await(client->Init("c1")), (std::pair{true, true}));
    EXPECT_EQ(client->serverURL, Base() + "/b");
    ASSERT_TRUE(client->ChannelInfo());
    EXPECT_EQ(client->ChannelInfo()->Channel, "c1");

    std::vector<std::string> asked;
    for (const nlohmann::json& request : Asked()) asked.push_back(request["path"]);
    EXPECT_EQ(asked, (std::vector<std::string>{"/list.json", "/a/queryChannelDetail", "/b/queryChannelDetail"}))
        << "the plain-http server off loopback is never asked";
    // The search stopped at /b, so the last request on record is the channel query that was
    // accepted.
    const nlohmann::json query = server->Requests().back();
    EXPECT_EQ(query["body"], R"({"channel":"c1"})");
    EXPECT_EQ(query["headers"]["Content-Type"], "application/json");

    // The version gate against the channel's minimum 1.3.0.
    for (const auto& [version, enters] : std::vector<std::pair<std::string, bool>>{
             {"1.3.0", true}, {"1.3.0.1", true}, {"1.3", false}, {"1.2.9", false}, {"abc", false}}) {
        client->appVersion = version;
        EXPECT_EQ(client->CanEnterGame(), enters) << version;
    }
}

// Init's pair is read here in its failing forms. The first half is false throughout; the second is
// true when no list could be read, and otherwise follows the list, where a missing flag counts as
// false.
TEST_F(CorvaleMailRuntimeTest, InitWithoutAUsableServerChoosesNone)
{
    struct Case {
        const char* what;
        std::vector<Route> routes;
        std::pair<bool, bool> result;
    };
    // The last two cases part the reasons for refusing a channel reply: code 0 is not enough
    // without the detail, and a detail is not enough with code 3.
    const std::vector<Case> cases = {
        {"no list", {}, {false, true}},
        {"a list that is not JSON", {Route("GET", "/list.json", 200, "<html>")}, {false, true}},
        {"an empty list", {Route("GET", "/list.json", 200, R"({"urls":[],"isForceServer":false})")}, {false, false}},
        {"a channel reply with code 0 but no detail",
         {Route("GET", "/list.json", 200, R"({"urls":[")" + Base() + R"(/a"],"isForceServer":true})"),
          Route("POST", "/a/queryChannelDetail", 200, R"({"code":0})")},
         {false, true}},
        {"a channel reply with another code",
         {Route("GET", "/list.json", 200, R"({"urls":[")" + Base() + R"(/a"]})"),
          Route("POST", "/a/queryChannelDetail", 200, R"({"code":3,"channelInfo":{"channel":"c1"}})")},
         {false, false}},
    };
    for (const Case& c : cases) {
        // One client goes through all the cases, so each Init has to leave it without a server,
        // whatever the case before it did.
        server->SetRoutes(c.routes);
        EXPECT_EQ(Await(client->Init("c1")), c.result) << c.what;
        EXPECT_EQ(client->serverURL, "") << c.what;
        EXPECT_FALSE(client->ChannelInfo()) << c.what;
        EXPECT_FALSE(client->CanEnterGame()) << c.what;
        EXPECT_FALSE(Await(client->QueryServerTime()).first) << c.what << ": no server, no request";
    }
}

TEST_F(CorvaleMailRuntimeTest, WithoutAHostEveryRequestFailsAndOneInfoLineSaysSo)
{
    // The configuration is emptied on the instance itself, after SetUp() gave the defaults a host.
    // From here Init reports the same pair as for a list that could not be read.
    client->ServerConfig = {};
    EXPECT_EQ(Await(client->Init("c1")), (std::pair{false, true}));
    // A time query that fails still returns a time, the smallest one, so callers have to look at
    // the first half of the pair.
    EXPECT_EQ(Await(client->QueryServerTime()), (std::pair{false, Data::DateTime::min()}));
    EXPECT_FALSE(Await(client->QueryRankState("r")));
    EXPECT_FALSE(Await(client->QueryRankInfo("r", 0, 10, 0)));
    EXPECT_FALSE(Await(client->QueryChannelDetail("c1")));
    // Five calls were made above and one line is expected, so the message is not repeated for each
    // failing call.
    EXPECT_EQ(Logged("the online service is not configured (setting online.host is empty)"), 1);
    for (const Engine::LogLine& line : harness.Log().Lines()) EXPECT_EQ(line.level, Engine::LogLevel::Info) << line.text;
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(CorvaleMailRuntime::MakeServerListUrl(""), "");
    // The slash at the end of the host is not doubled when the path is put behind it, and an empty
    // host gives an empty address instead of a bare path.
    EXPECT_EQ(CorvaleMailRuntime::MakeServerListUrl("https://svc.example/"), "https://svc.example/CorvaleMail/ServerData.json");
}

// The slow channel reply keeps Init running for 0.2 seconds, so the time query is started before
// any server has been chosen. It has to wait for the choice instead of failing for want of a
// server.
TEST_F(CorvaleMailRuntimeTest, ARequestStartedDuringInitGoesToTheServerItChooses)
{
    server->SetRoutes(
        {Route("GET", "/list.json", 200, R"({"urls":[")" + Base() + R"(/s"]})"),
         Route("POST", "/s/queryChannelDetail", 200, R"({"code":0,"channelInfo":{"channel":"c1"}})", {}, false, 0.2),
         Route("POST", "/s/queryServerTime", 200, "", kServedDate, true)});
    Engine::Task<std::pair<bool, bool>> init = client->Init("c1");
    Engine::Task<std::pair<bool, Data::DateTime>> time = client->QueryServerTime();
    EXPECT_TRUE(client->InitRunning());
    // The time query is awaited first, although Init was started first; its success already proves
    // that the choice was made. The value is the served Date header, not the clock of the machine.
    EXPECT_EQ(Await(std::move(time)), (std::pair{true, Data::DateTime{std::chrono::seconds{kServedSeconds}}}));
    EXPECT_EQ(Await(std::move(init)), (std::pair{true, false}));
    // The three requests are the list, the channel query and the time query, the last of them sent
    // to /s.
    ASSERT_EQ(Asked().size(), 3u);
    EXPECT_EQ(server->Requests().back()["path"], "/s/queryServerTime");
    EXPECT_EQ(server->Requests().back()["body"], "{}");
}

TEST_F(CorvaleMailRuntimeTest, ARequestOfADestroyedClientEndsCanceledWhenItsAnswerArrives)
{
    Choose();
    // The answer is held back for 0.2 seconds, so that the client is destroyed while its request
    // is still under way.
    server->SetRoutes({Route("POST", "/s/queryServerTime", 200, "", kServedDate, true, 0.2)});
    Engine::Task<std::pair<bool, Data::DateTime>> time = client->QueryServerTime();
    // After this line the client pointer refers to a destroyed object. Neither the rest of the
    // test nor TearDown() uses it.
    Engine::GameObject::DestroyImmediate(client->GetGameObject());
    // The loop of Await() is repeated here without its last step, since a canceled task has no
    // result to hand back.
    for (int i = 0; i < 5000 && !time.IsDone(); ++i) {
        harness.StepFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(time.IsCanceled());
    // The answer reaches nobody: the workers finish it and the frames go on.
    workers.WaitIdle();
    harness.StepFrames(2);
    // Two requests come from Choose() and the third is the time query: the request did go out, and
    // only its answer was dropped.
    EXPECT_EQ(Asked().size(), 3u);
}

namespace {

// One request family: what it sends, a good reply, and whether it reads the server's time.
struct Family {
    const char* name;
    std::string method;
    std::string path; // below the chosen server, without the query
    // An empty reply marks the time query, the one family here that succeeds without a body; the
    // failure test uses this to tell it apart.
    std::string goodReply;
    // A family with this flag fails when the Date header is missing; the others do not notice.
    bool readsDate;
    // The functions below are coroutines made from lambdas without captures. Their one input, the
    // client pointer, is a parameter and is copied into the coroutine, so a running task does not
    // depend on the Family or the lambda that started it.
    std::function<Engine::Task<bool>(CorvaleMailRuntime*)> run; // true on success
    std::string body;                                           // what it sends
};

std::vector<Family> Families()
{
    using Client = CorvaleMailRuntime;
    // The channel c1 and the version 1.3.0 in the expected bodies are not arguments of the calls:
    // the client adds them from the server choice made by Choose() and from appVersion.
    return {
        {"activities", "POST", "/queryActivitiesInActive", R"({"errorCode":0,"activitiesConfig":[{},{}]})", false,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryActivitiesInActive();
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"channel":"c1"})"},
        {"ban", "POST", "/queryBan", "{}", true,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryBanInfo("id", "dev");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"clientId":"id","deviceId":"dev"})"},
        {"goods", "POST", "/queryGood", R"({"errorCode":0,"info":[{"goodId":"g","startTime":5}]})", true,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryHaveGoodInfo("id");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"clientId":"id"})"},
        {"gift card", "POST", "/usegift", "{}", false,
         [](Client* c) -> Engine::Task<bool> {
             // This body is a form and not JSON, so the values are percent-encoded: the space in
             // "k 1" is sent as %20.
             auto t = c->UesGiftCard("k 1", "acc", "0");
             const auto r = co_await t;
             co_return r.has_value();
         },
         "cardID=k%201&channel=c1&version=1.3.0&accountId=acc&saveId=0"},
        {"user upload", "POST", "/userData", R"({"code":0,"msg":""})", false,
         [](Client* c) -> Engine::Task<bool> {
             // The empty name is sent as an empty string and not left out.
             auto t = c->UploadUserData("u", "", "d");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"userId":"u","name":"","data":"d"})"},
        {"user query", "POST", "/queryUser", "{}", false,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryUserInfo("u");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"userId":"u"})"},
        {"server time", "POST", "/queryServerTime", "", true,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryServerTime();
             const auto r = co_await t;
             co_return r.first;
         },
         "{}"},
        {"rank upload", "POST", "/rankUpload", R"({"code":0})", false,
         [](Client* c) -> Engine::Task<bool> {
             // A score of 0 is left out, so userInfo holds the guid alone. The records test
             // further down uploads a score of 1, and there the member appears.
             auto t = c->UploadRankData("r", "u", 0, "d");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"rankId":"r","userInfo":{"guid":"u"},"rankData":"d","version":"1.3.0"})"},
        {"rank list", "GET", "/rank/week/0", "{}", false,
         [](Client* c) -> Engine::Task<bool> {
             // The first and last arguments become segments of the path, the two in between the
             // page and the page size of the query.
             auto t = c->QueryRankInfo("week", 2, 20, 0);
             const auto r = co_await t;
             co_return r.has_value();
         },
         ""},
        {"rank detail", "POST", "/rankDetail", "{}", false,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryRankDetailInfo("r", "u", 3);
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"rankId":"r","rankUserId":"u","saveIdx":3,"version":"1.3.0"})"},
        {"rank rewards", "POST", "/rankConfigReward", "{}", false,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryRankRewards("r");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"rankId":"r","version":"1.3.0"})"},
        {"rank state", "POST", "/rankConfigState", "{}", false,
         [](Client* c) -> Engine::Task<bool> {
             auto t = c->QueryRankState("r");
             const auto r = co_await t;
             co_return r.has_value();
         },
         R"({"rankId":"r","version":"1.3.0"})"},
    };
}

} // namespace

// Each family is first run against its good reply, which checks what it sends, and then against
// the six failures, with the routes set anew for each run.
TEST_F(CorvaleMailRuntimeTest, EveryFamilySendsItsBodyAndFailsOnEveryBadReply)
{
    Choose();
    struct Failure {
        const char* what;
        int status;
        bool emptyBody;
        // A null pointer here means that the family's own good reply is sent, so that the status,
        // the missing header or the delay is the one thing wrong with the answer.
        const char* body; // when not empty
        bool noDate;
        double delay;
    };
    const std::vector<Failure> failures = {
        {"an error status", 500, false, nullptr, false, 0},
        {"an empty body", 200, true, nullptr, false, 0},
        {"a body that is not JSON", 200, false, "<html>oops</html>", false, 0},
        {"a JSON array instead of an object", 200, false, "[1]", false, 0},
        {"no Date header", 200, false, nullptr, true, 0},
        {"no answer in time", 200, false, nullptr, false, 0.6},
    };
    for (const Family& family : Families()) {
        const std::string path = "/s" + family.path;
        // The good reply, and what the family sent.
        server->SetRoutes({Route(family.method, path, 200, family.goodReply, kServedDate, true)});
        EXPECT_TRUE(Await(family.run(client))) << family.name;
        const nlohmann::json sent = server->Requests().back();
        EXPECT_EQ(sent["method"], family.method) << family.name;
        // The path is compared whole for a POST. The GET carries its query in the path and has no
        // body, so it has a line of its own, written for the one GET family there is.
        if (family.method == "POST") {
            EXPECT_EQ(sent["path"], path) << family.name;
            EXPECT_EQ(sent["body"], family.body) << family.name;
        } else {
            EXPECT_EQ(sent["path"], "/s/rank/week/0?__page=2&__pageSize=20&version=1.3.0");
        }

        for (const Failure& f : failures) {
            // An empty body is good news for the time query, which reads the header alone.
            const bool timeOnly = family.goodReply.empty();
            // The order decides: the empty body wins, then a body given by the failure, then the
            // family's good reply.
            const std::string body = f.emptyBody ? "" : (f.body ? f.body : family.goodReply);
            // No Date is given among the headers, so the server adds its own unless noDate holds
            // it back.
            server->SetRoutes({Route(family.method, path, f.status, body, {}, f.noDate, f.delay)});
            // Two kinds of run still succeed. Without a Date header the gift card passes and the
            // ban query fails, since only the latter reads it. The time query passes with an empty
            // body, with HTML and with an array, but not with status 500, without the header or
            // after the delay.
            const bool expected = (f.noDate && !family.readsDate) || (timeOnly && f.status == 200 && !f.noDate && f.delay == 0);
            EXPECT_EQ(Await(family.run(client)), expected) << family.name << ", " << f.what;
        }
    }
    // Not one of these failures may log above Info, and the port stands for the address here:
    // finding it in a line means that the server's address got into the log.
    for (const Engine::LogLine& line : harness.Log().Lines()) {
        EXPECT_EQ(line.level, Engine::LogLevel::Info) << line.text;
        EXPECT_EQ(line.text.find(std::to_string(server->Port())), std::string::npos) << "an address was logged: " << line.text;
    }
    EXPECT_GE(Logged("http POST -- /queryBan请求失败: HTTP 500"), 1);
    // The line names the family's path only, /rank, without the id and the page that were asked
    // for.
    EXPECT_GE(Logged("http GET -- /rank请求失败: timeout"), 1);
}

TEST_F(CorvaleMailRuntimeTest, RepliesAreReadByTheirRecords)
{
    Choose();
    const Data::DateTime served{std::chrono::seconds{kServedSeconds}};

    // An activity reply without a list is an empty list; another code is none.
    server->SetRoutes({Route("POST", "/s/queryActivitiesInActive", 200, R"({"errorCode":0})")});
    const auto activities = Await(client->QueryActivitiesInActive());
    ASSERT_TRUE(activities);
    // The optional holds an empty list here, which callers can tell from the missing value that
    // errorCode 2 gives below.
    EXPECT_TRUE(activities->empty());
    server->SetRoutes({Route("POST", "/s/queryActivitiesInActive", 200, R"({"errorCode":2,"activitiesConfig":[]})")});
    EXPECT_FALSE(Await(client->QueryActivitiesInActive()));

    // Goods: the list takes the server's time; another code leaves it; code 0 without a list clears it.
    server->SetRoutes({Route("POST", "/s/queryGood", 200,
                             R"({"ErrorCode":0,"Info":[{"GoodId":"g1","StartTime":7,"Duration":9}]})", kServedDate, true)});
    const auto goods = Await(client->QueryHaveGoodInfo("id"));
    ASSERT_TRUE(goods && goods->size() == 1);
    EXPECT_EQ((*goods)[0].GoodId, "g1");
    EXPECT_EQ((*goods)[0].StartTime, 7);
    EXPECT_EQ((*goods)[0].Duration, 9);
    // The time comes from the Date header of the reply and is copied into the entry; the JSON has
    // no such member.
    EXPECT_EQ((*goods)[0].ServerTime(), served);
    server->SetRoutes({Route("POST", "/s/queryGood", 200, R"({"errorCode":4})", kServedDate, true)});
    EXPECT_FALSE(Await(client->QueryHaveGoodInfo("id")));
    ASSERT_TRUE(client->HaveGoodInfos());
    // Code 4 makes the call fail, but the list of the earlier call is still there with its one
    // entry.
    EXPECT_EQ(client->HaveGoodInfos()->size(), 1u);
    server->SetRoutes({Route("POST", "/s/queryGood", 200, R"({"errorCode":0})", kServedDate, true)});
    EXPECT_FALSE(Await(client->QueryHaveGoodInfo("id")));
    EXPECT_FALSE(client->HaveGoodInfos());

    // The ban reply carries the server's time.
    server->SetRoutes({Route("POST", "/s/queryBan", 200, R"({"anything":1})", kServedDate, true)});
    const auto ban = Await(client->QueryBanInfo("id", "dev"));
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->ServerTime(), served);

    // A member of the wrong kind makes the reply unreadable.
    server->SetRoutes({Route("POST", "/s/rankUpload", 200, R"({"code":"zero"})")});
    // The status is 200 and the body is valid JSON, yet the code is a string where a number
    // belongs, so the whole reply is dropped instead of being read as code 0.
    EXPECT_FALSE(Await(client->UploadRankData("r", "u", 1, "")));
    EXPECT_EQ(server->Requests().back()["body"],
              R"({"rankId":"r","userInfo":{"guid":"u","score":1},"rankData":"","version":"1.3.0"})");

    // A rank id is one escaped path segment.
    server->SetRoutes({Route("GET", "/s/rank/a%20b%2F..%2Fx/1", 200, "{}")});
    // The space becomes %20 and each slash %2F, while the dots stay. With its slashes escaped the
    // ".." is plain text within the segment and cannot lead to another path.
    EXPECT_TRUE(Await(client->QueryRankInfo("a b/../x", 0, 5, 1)));
    EXPECT_EQ(server->Requests().back()["path"], "/s/rank/a%20b%2F..%2Fx/1?__page=0&__pageSize=5&version=1.3.0");
}

TEST(CorvaleMailHelpers, CommonRepliesVersionsAndDigests)
{
    auto reply = [](std::string body) {
        Engine::HttpResponse response;
        response.status = 200;
        response.body = std::move(body);
        return CorvaleMailRuntime::Reply(std::move(response));
    };
    // Code 6 stands for every reply that cannot be read: none at all, an empty body, or text that
    // is not JSON. An object without a code is readable and counts as 0.
    const std::vector<std::pair<CorvaleMailRuntime::Reply, int>> cases = {
        {std::nullopt, 6}, {reply(""), 6}, {reply("nope"), 6}, {reply(R"({"code":12,"msg":"x"})"), 12}, {reply("{}"), 0}};
    for (const auto& [response, code] : cases) {
        // The calls are collected in a list and not in a single number, so that a callback run
        // twice, or not at all, fails the comparison too.
        std::vector<int> calls;
        CorvaleMailRuntime::HandleCommonResponse([&](int c) { calls.push_back(c); }, response);
        EXPECT_EQ(calls, std::vector<int>{code});
        // A missing callback is allowed, whatever the response is.
        CorvaleMailRuntime::HandleCommonResponse(nullptr, response);
    }

    EXPECT_EQ(CorvaleMailRuntime::ParseVersion("1.0.3"), (std::vector<int>{1, 0, 3}));
    // A version has two to four parts, each a plain number: "1" has too few, "1.2.3.4.5" too many,
    // and an empty part, a sign or a space at the end spoils it.
    for (const char* bad : {"1", "1.2.3.4.5", "abc", "1..2", "1.-2", "1.2 ", "", "1.x"})
        EXPECT_FALSE(CorvaleMailRuntime::ParseVersion(bad)) << bad;
    EXPECT_EQ(CorvaleMailRuntime::CompareVersions({1, 0, 3}, {1, 0, 3}), 0);
    EXPECT_LT(CorvaleMailRuntime::CompareVersions({1, 0}, {1, 0, 0}), 0);
    // The parts compare as numbers from the left, and the first difference decides: 10 is above 9,
    // so the two parts of 1.10 beat the four of 1.9.9.9.
    EXPECT_GT(CorvaleMailRuntime::CompareVersions({1, 10}, {1, 9, 9, 9}), 0);

    // The result is the MD5 digest as 32 lower-case hex digits. It is a one-way digest, so nothing
    // can be read back from it.
    EXPECT_EQ(CorvaleMailRuntime::Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
}
