#pragma once

// The online-service client against the loopback https server, with a server chosen at Base() + "/s":
// what the cloud-save and SMS tests share.

#include "services/CorvaleMailRuntime.h"

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "framework/build/BuildConfiguration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace CorvaleMail::Testing {

using Route = Engine::Testing::HttpTestServer::Route;

class CorvaleMailRig : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The client reads the build's version when it is made; without an asset system that read warns
        // once per process, before any test's log starts.
        CorvaleBuild::Runtime::BuildConfiguration::Instance();
        dir = std::make_unique<Engine::Testing::TempDir>("halvek-mail-rig");
        server = std::make_unique<Engine::Testing::HttpTestServer>();
        started = server->Start(dir->Path(), /*tls*/ true);
    }
    static void TearDownTestSuite()
    {
        server.reset();
        dir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(started) << "cannot start the loopback https server";
        http.SetCaFile(server->CaFile());
        Runtime::CorvaleMailRuntime::SetHttpClient(&http);
        Runtime::CorvaleMailRuntime::SetDefaultServerInfo({Base() + "/list.json"});
        client = Runtime::CorvaleMailRuntime::Instance();
        client->appVersion = "1.3.0";
        // Injected time-outs: a reply held back longer than this is no answer.
        client->requestTimeout = std::chrono::milliseconds(300);
        client->storageTimeout = std::chrono::milliseconds(300);
        server->SetRoutes({Route("GET", "/list.json", 200, R"({"urls":[")" + Base() + R"(/s"]})"),
                           Route("POST", "/s/queryChannelDetail", 200, R"({"code":0,"channelInfo":{"channel":"c1"}})")});
        ASSERT_EQ(Await(client->Init("c1")), (std::pair{true, false}));
        server->SetRoutes({});
        seen = server->Requests().size();
    }
    void TearDown() override
    {
        Runtime::CorvaleMailRuntime::SetHttpClient(nullptr);
        Runtime::CorvaleMailRuntime::SetDefaultServerInfo({});
        workers.Shutdown();
    }

    static std::string Base() { return "https://127.0.0.1:" + std::to_string(server->Port()); }

    // Steps frames until the condition holds (the workers answer between frames); false when it never did.
    bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000 && !done(); ++i) {
            harness.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    template <class T>
    T Await(Engine::Task<T> task)
    {
        if (!WaitFor([&] { return task.IsDone(); })) throw std::runtime_error("the request never ended");
        return task.Result();
    }

    // The requests the server got in this test, after the server was chosen.
    std::vector<nlohmann::json> Asked() const
    {
        std::vector<nlohmann::json> all = server->Requests();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(seen));
        return all;
    }
    std::vector<std::string> AskedPaths() const
    {
        std::vector<std::string> paths;
        for (const nlohmann::json& request : Asked())
            paths.push_back(request["method"].get<std::string>() + " " + request["path"].get<std::string>());
        return paths;
    }
    int Logged(const std::string& text)
    {
        int n = 0;
        for (const Engine::LogLine& line : harness.Log().Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }
    // No log line names the server's address (signed addresses are secrets) or holds `secret`.
    void ExpectNothingSecretLogged(const std::vector<std::string>& secrets = {})
    {
        for (const Engine::LogLine& line : harness.Log().Lines()) {
            EXPECT_EQ(line.text.find(std::to_string(server->Port())), std::string::npos)
                << "an address was logged: " << line.text;
            for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }

    Engine::Testing::Harness harness;
    Engine::WorkerPool workers{harness.GetApp().MainQueue(), 2};
    Engine::HttpClient http{workers};
    Runtime::CorvaleMailRuntime* client = nullptr;
    std::size_t seen = 0;

    static inline std::unique_ptr<Engine::Testing::TempDir> dir;
    static inline std::unique_ptr<Engine::Testing::HttpTestServer> server;
    static inline bool started = false;
};

} // namespace CorvaleMail::Testing
