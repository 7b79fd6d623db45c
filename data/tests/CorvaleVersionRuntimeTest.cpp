/*
 * Checks how a served version file is compared with the installed version and what the caller is
 * told. The comparison and the address building are tested as plain functions; the rest runs real
 * requests against a loopback https server shared by the suite. Each check starts a request
 * through the client and its worker, then drains the main thread queue on the test's own thread
 * until an answer arrives. Failures must still give one answer, false, and leave their reason in
 * the log.
 */
#include "data/mgr/CorvaleVersionRuntime.h"
#include "engine/core/Log.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/thread/WorkerPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace Halvek;
using namespace std::chrono_literals;
using Config::CorvaleVersionRuntime;
using Engine::Testing::HttpTestServer;

TEST(CorvaleVersion, ComparesPartByPart)
{
    struct Case {
        const char* remote;
        const char* local;
        std::optional<bool> newer;
    };
    for (const Case c :
         {Case{"1.0.22", "1.0.21", true}, Case{"1.1.0", "1.0.21", true}, Case{"1.0.21", "1.0.21", false},
          Case{"1.0.21", "1.1.0", false}, Case{"1.0.10", "1.0.9", true}, Case{"1.0.0.1", "1.0.0", true},
          Case{"1.0.21", "1.0.21.4", false}, Case{"2.0", "1.0.21", std::nullopt}, Case{"1.x.0", "1.0.21", std::nullopt},
          Case{"1..0", "1.0.21", std::nullopt}, Case{"1.-1.0", "1.0.21", std::nullopt}, Case{"1.0.22", "dev", std::nullopt}}) {
        EXPECT_EQ(CorvaleVersionRuntime::IsNewer(c.remote, c.local), c.newer) << c.remote << " vs " << c.local;
    }
    EXPECT_EQ(CorvaleVersionRuntime::MakeRemoteUrl("https://files.example"),
              "https://files.example/VersionConfig/CorvaleVersionConfig.json");
    EXPECT_EQ(CorvaleVersionRuntime::MakeRemoteUrl(""), "");
}

namespace {

// One TLS loopback server for the suite: the check runs over https with the test CA trusted.
class CorvaleVersionCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = std::make_unique<Engine::Testing::TempDir>();
        server = std::make_unique<HttpTestServer>();
        // The result is kept in a flag and asserted in SetUp, so a server that did not start fails
        // each test there with a clear message.
        started = server->Start(dir->Path(), /*tls*/ true);
    }
    static void TearDownTestSuite()
    {
        // The server was started on the folder's path, so it is taken down before the folder.
        server.reset();
        dir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(started) << "cannot start the loopback https server";
        client.SetCaFile(server->CaFile());
    }

    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(server->Port()) + path; }

    // Every answer the check gives, after its reply has been handled on this thread.
    std::vector<bool> Check(const std::string& url, const std::string& installed = "1.0.21")
    {
        CorvaleVersionRuntime runtime(client, installed);
        runtime.RemoteUrl = url;
        std::vector<bool> answers;
        runtime.CheckVersionUpdate([&](bool newer) { answers.push_back(newer); });
        // The deadline turns a missing answer into an empty vector and a failed comparison instead
        // of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (answers.empty() && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::sleep_for(2ms);
        }
        // The loop ends at the first answer. Waiting for the workers and draining once more gives
        // a second, unwanted answer the chance to be recorded, so comparing with a vector of one
        // element also proves that the callback ran once.
        workers.WaitIdle();
        queue.Drain();
        return answers;
    }

    static inline std::unique_ptr<Engine::Testing::TempDir> dir;
    static inline std::unique_ptr<HttpTestServer> server;
    static inline bool started = false;
    // The order matters: the workers are built on the queue and the client on the workers, and
    // destruction runs the other way round.
    Engine::MainThreadQueue queue;
    Engine::WorkerPool workers{queue, 1};
    Engine::HttpClient client{workers};
};

} // namespace

TEST_F(CorvaleVersionCheck, ServedVersionsAreComparedWithTheInstalledOne)
{
    server->SetRoutes({{"GET", "/a/VersionConfig/CorvaleVersionConfig.json", 200, R"({"Version":"1.0.22"})"},
                       {"GET", "/b/VersionConfig/CorvaleVersionConfig.json", 200, R"({"Version":"1.0.21"})"}});
    EXPECT_EQ(Check(CorvaleVersionRuntime::MakeRemoteUrl(Url("/a"))), (std::vector<bool>{true}));
    EXPECT_EQ(Check(CorvaleVersionRuntime::MakeRemoteUrl(Url("/b/"))), (std::vector<bool>{false}));
    // The served 1.0.21 differs from the installed 1.1.0 but is older, so a mere difference must
    // not count as an update.
    EXPECT_EQ(Check(CorvaleVersionRuntime::MakeRemoteUrl(Url("/b")), "1.1.0"), (std::vector<bool>{false}));
}

TEST_F(CorvaleVersionCheck, EveryFailureAnswersNoUpdateOnce)
{
    server->SetRoutes({{"GET", "/short", 200, R"({"Version":"2.0"})"},
                       {"GET", "/word", 200, R"({"Version":"1.a.0"})"},
                       {"GET", "/text", 200, "not json"},
                       {"GET", "/number", 200, R"({"Version":1})"},
                       {"GET", "/gone", 404, "missing"}});
    for (const char* path : {"/short", "/word", "/text", "/number", "/gone"}) {
        EXPECT_EQ(Check(Url(path)), (std::vector<bool>{false})) << path;
    }

    Engine::LogCapture log;
    EXPECT_EQ(Check(Url("/gone")), (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "远端版本配置读取失败，使用本地配置"));
    // Plain http off loopback is refused by the client: no reply either way.
    EXPECT_EQ(Check("http://files.invalid/VersionConfig/CorvaleVersionConfig.json"), (std::vector<bool>{false}));
}

TEST_F(CorvaleVersionCheck, AnEmptyAddressWarnsOnceAndSendsNothing)
{
    // The server and its request list are shared by the suite, so the test compares counts before
    // and after rather than expecting zero.
    const auto before = server->Requests().size();
    Engine::LogCapture log;
    EXPECT_EQ(Check(""), (std::vector<bool>{false}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "服务器地址未配置，将使用本地配置"));
    EXPECT_EQ(server->Requests().size(), before);
}

TEST_F(CorvaleVersionCheck, EachFailureSaysWhyButNotWhere)
{
    server->SetRoutes({{"GET", "/short", 200, R"({"Version":"2.0"})"},
                       {"GET", "/text", 200, "not json"},
                       {"GET", "/list", 200, R"(["1.0.22"])"},
                       {"GET", "/number", 200, R"({"Version":1})"},
                       {"GET", "/gone", 404, "missing"}});
    struct Case {
        std::string url;
        Engine::LogLevel level;
        const char* why;
    };
    // A file that could not be fetched is a warning, while one that arrived but cannot be used is
    // an error. The last four cases fail one step later each: parsing, being an object, holding a
    // string, and comparing with the installed version.
    const std::vector<Case> cases = {
        {Url("/gone"), Engine::LogLevel::Warning, "the version file could not be read (status 404); no update is offered"},
        {"http://files.invalid/VersionConfig/CorvaleVersionConfig.json", Engine::LogLevel::Warning,
         "the version file could not be read (refused)"},
        {Url("/text"), Engine::LogLevel::Error, "the version file is unusable (not JSON)"},
        {Url("/list"), Engine::LogLevel::Error, "the version file is unusable (not a JSON object)"},
        {Url("/number"), Engine::LogLevel::Error, R"(the version file is unusable ("Version" is not a string))"},
        {Url("/short"), Engine::LogLevel::Error, R"(the version file is unusable (version "2.0" against the installed "1.0.21")"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(Check(c.url), (std::vector<bool>{false})) << c.url;
        EXPECT_TRUE(log.Contains(c.level, c.why)) << c.url;
        // Every captured line is searched, not just the expected one, so the host may not slip out
        // through another message logged during the check.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("files.invalid"), std::string::npos) << line.text;
        }
    }
}
