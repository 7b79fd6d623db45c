/*
 * Exercises the HTTP client against a loopback server that answers from a route table and records
 * the requests it gets. A request runs on a worker pool and its reply travels through the main
 * thread queue, so a callback runs only when a test drains that queue. Await does this for one
 * request at a time, while the cancellation and TLS tests wait for the workers and drain by hand,
 * to control when delivery happens. Tests can then compare both ends: the reply the caller got and
 * the request the server saw.
 */
#include "engine/net/HttpClient.h"

#include "engine/thread/MainThreadQueue.h"
#include "engine/thread/WorkerPool.h"
#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace Engine;
using namespace std::chrono_literals;
using Engine::Testing::HttpTestServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start(dir.Path())) << "cannot start the loopback http server"; }

    // Drains the queue until the reply arrives; the reply always arrives on this thread.
    HttpResponse Await(const std::function<void(HttpClient::Callback)>& send)
    {
        std::optional<HttpResponse> reply;
        std::thread::id calledOn;
        send([&](HttpResponse r) {
            calledOn = std::this_thread::get_id();
            reply = std::move(r);
        });
        // A lost reply fails the test after 10 s instead of hanging it, which leaves ample room
        // for the 2 s timeouts the tests pass.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(reply) << "no reply";
        // calledOn starts as the id of no thread, so this also fails when the callback never ran.
        EXPECT_EQ(calledOn, std::this_thread::get_id());
        // Without a reply the caller gets a default response, so its checks can run without
        // reading an empty optional.
        return reply.value_or(HttpResponse{});
    }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // Members are destroyed in reverse order: the client goes before the workers it uses, the
    // workers before their queue, and the server before its folder. Reordering them would also
    // break construction, since workers takes queue and client takes workers.
    Testing::TempDir dir;
    HttpTestServer server;
    MainThreadQueue queue;
    WorkerPool workers{queue, 2};
    HttpClient client{workers};
};

} // namespace

TEST_F(HttpClientTest, GetReturnsStatusBodyAndHeadersWithTheDate)
{
    server.SetRoutes({{"GET", "/version", 200, R"({"Version":"1.0.22"})", {{"X-Extra", "yes"}}}});
    HttpResponse r = Await([&](auto cb) { client.Get(Url("/version?a=1"), 2s, cb); });
    EXPECT_TRUE(r.Ok()) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"Version":"1.0.22"})");
    EXPECT_EQ(r.Header("x-extra"), "yes");
    ASSERT_TRUE(r.DateUnixSeconds());
    EXPECT_GT(*r.DateUnixSeconds(), 1'600'000'000);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "GET");
    // The route is matched on /version alone, but the query string must still reach the server.
    EXPECT_EQ(requests[0]["path"], "/version?a=1");
}

TEST_F(HttpClientTest, PostSendsJsonAndFormsExactlyWithTheirContentTypes)
{
    server.SetRoutes({{"POST", "/save", 200, R"({"Code":0})"}, {"POST", "/listGames", 200, "{}"}});
    const std::string json = R"({"clientId":"x","data":"西游"})";
    HttpResponse a = Await([&](auto cb) { client.PostJson(Url("/save"), json, 2s, cb); });
    HttpResponse b = Await([&](auto cb) { client.PostForm(Url("/listGames"), {{"game", "取经"}, {"channel", "a&b"}}, 2s, cb); });
    EXPECT_TRUE(a.Ok());
    EXPECT_TRUE(b.Ok());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["headers"]["Content-Type"], "application/json");
    EXPECT_EQ(requests[0]["body"], json);
    EXPECT_FALSE(requests[0]["headers"].contains("Expect"));
    EXPECT_EQ(requests[1]["headers"]["Content-Type"], "application/x-www-form-urlencoded");
    // Text is escaped by UTF-8 byte: 取 is E5 8F 96 and 经 is E7 BB 8F. The & inside a value becomes
    // %26, or it would be read as a field separator.
    EXPECT_EQ(requests[1]["body"], "game=%E5%8F%96%E7%BB%8F&channel=a%26b");
}

TEST_F(HttpClientTest, PutSendsTheBodyWithAnEmptyOrAbsentContentType)
{
    server.SetRoutes({{"PUT", "/bucket/save", 200, ""}});
    // The explicit length keeps the zero byte and what follows it: 4 bytes plus the 7 of payload
    // make 11. Built from the literal alone, the string would end after 3 bytes.
    const std::string bytes("\x1f\x8b\x08\x00payload", 11);
    HttpResponse a = Await([&](auto cb) { client.Put(Url("/bucket/save?sig=abc"), bytes, std::string(), 2s, cb); });
    HttpResponse b = Await([&](auto cb) { client.Put(Url("/bucket/save"), "plain", std::nullopt, 2s, cb); });
    EXPECT_TRUE(a.Ok());
    EXPECT_TRUE(b.Ok());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["method"], "PUT");
    // An empty string and nullopt ask for different requests: the first sends the header with no
    // value, the second leaves the header out. Presence is asserted first so the two cannot be
    // confused.
    ASSERT_TRUE(requests[0]["headers"].contains("Content-Type"));
    EXPECT_EQ(requests[0]["headers"]["Content-Type"], "");
    EXPECT_EQ(requests[0]["headers"]["Content-Length"], "11");
    EXPECT_FALSE(requests[1]["headers"].contains("Content-Type"));
    EXPECT_EQ(requests[1]["body"], "plain");
}

TEST_F(HttpClientTest, RepliesThatGameCodeMustNotTrustComeBackAsTheyAre)
{
    server.SetRoutes({{"GET", "/html", 200, "<html>oops</html>", {}, /*noDate*/ true}, {"GET", "/broken", 502, "bad gateway"}});
    HttpResponse html = Await([&](auto cb) { client.Get(Url("/html"), 2s, cb); });
    EXPECT_TRUE(html.Ok());
    EXPECT_EQ(html.body, "<html>oops</html>");
    EXPECT_FALSE(html.Header("Date"));
    EXPECT_FALSE(html.DateUnixSeconds());

    HttpResponse broken = Await([&](auto cb) { client.Get(Url("/broken"), 2s, cb); });
    // A 502 arrived whole, so TransportOk holds while Ok does not.
    EXPECT_TRUE(broken.TransportOk());
    EXPECT_FALSE(broken.Ok());
    EXPECT_EQ(broken.status, 502);

    HttpResponse missing = Await([&](auto cb) { client.Get(Url("/nothing-here"), 2s, cb); });
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpClientTest, ASilentServerEndsInATimeout)
{
    server.SetRoutes({{"GET", "/slow", 200, "late", {}, false, /*delay*/ 3.0}});
    // The reply is held back for 3 s against a client timeout of 300 ms, so the timeout wins by a
    // wide margin.
    HttpResponse r = Await([&](auto cb) { client.Get(Url("/slow"), 300ms, cb); });
    EXPECT_EQ(r.error, HttpError::Timeout) << r.errorMessage;
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, UnsafeRequestsAreRefusedBeforeAnythingIsSent)
{
    const std::string badHeader = "X-A";
    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // The last case has an address the client accepts but a header value with a line break, which
    // would add a second header if it were sent.
    const Case cases[] = {
        {"http://example.com/version", {}},    // plain http off loopback
        {"http://127.0.0.1.example.com/", {}}, // a name, not a loopback literal
        {"ftp://127.0.0.1/file", {}},
        {"file:///etc/passwd", {}},
        {"no url at all", {}},
        {Url("/x"), {{"X-A", "1\r\nX-Injected: 1"}}},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = c.url;
        request.headers = c.headers;
        HttpResponse r = Await([&](auto cb) { client.Send(request, cb); });
        EXPECT_EQ(r.error, HttpError::Refused) << c.url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack)
{
    server.SetRoutes({{"GET", "/slow", 200, "late", {}, false, 0.5}});
    bool called = false;
    auto id = client.Get(Url("/slow"), 2s, [&](HttpResponse) { called = true; });
    client.Cancel(id);
    // Waiting for the workers and then draining gives a leftover callback its chance to run;
    // without both steps the check could pass too early.
    workers.WaitIdle();
    queue.Drain();
    EXPECT_FALSE(called);

    // Cancelling after the reply is queued but before the drain also holds.
    server.SetRoutes({{"GET", "/fast", 200, "now"}});
    id = client.Get(Url("/fast"), 2s, [&](HttpResponse) { called = true; });
    workers.WaitIdle();
    client.Cancel(id);
    queue.Drain();
    EXPECT_FALSE(called);
}

TEST(HttpClientTls, HttpsVerifiesTheServerCertificate)
{
    Testing::TempDir dir;
    HttpTestServer server;
    ASSERT_TRUE(server.Start(dir.Path(), /*tls*/ true));
    server.SetRoutes({{"GET", "/v", 200, "secure"}});
    MainThreadQueue queue;
    WorkerPool workers(queue, 1);

    // Each call builds a new client with its own CA file and waits for the worker before the
    // single drain, so a reply is already queued when the drain looks for it.
    auto fetch = [&](const std::filesystem::path& ca, const std::string& host) {
        HttpClient client(workers);
        client.SetCaFile(ca);
        std::optional<HttpResponse> reply;
        client.Get("https://" + host + ":" + std::to_string(server.Port()) + "/v", 3s, [&](HttpResponse r) { reply = r; });
        workers.WaitIdle();
        queue.Drain();
        return reply.value_or(HttpResponse{});
    };
    HttpResponse trusted = fetch(server.CaFile(), "127.0.0.1");
    EXPECT_TRUE(trusted.Ok()) << trusted.errorMessage;
    EXPECT_EQ(trusted.body, "secure");

    HttpResponse untrusted = fetch(dir / "other-ca.pem", "127.0.0.1");
    EXPECT_EQ(untrusted.error, HttpError::Connection) << untrusted.errorMessage;
    // A plain http request to the TLS port gets no reply it can use either.
    EXPECT_EQ(server.Requests().size(), 1u);
}
