// A scripted life whose saves go to the cloud and come back: played by taps from the title to its
// first card, the three saves uploaded through the online-service client to a loopback https service
// (started here, with a test certificate, its signed addresses pointing back at it), the life played on,
// a damaged download refused with the newer local save kept, then the uploaded saves downloaded and the
// game started again on them: it resumes the life where it was uploaded.

#include "LifeFixtures.h"

#include "engine/net/HttpClient.h"
#include "engine/thread/WorkerPool.h"
#include "framework/core/CoreMain.h"
#include "framework/save/SaveComponent.h"
#include "services/CloudSaveLoader.h"
#include "services/CorvaleMailRuntime.h"

namespace Halvek::Testing {
namespace {

namespace fs = std::filesystem;
using CorvaleMail::Runtime::CloudSaveLoader;
using CorvaleMail::Runtime::CorvaleMailRuntime;
using Route = Engine::Testing::HttpTestServer::Route;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> kSaves = {Mgr::ProfileMgr::kPlayerFile, Mgr::ProfileMgr::kGeneralInfoFile,
                                         Mgr::ProfileMgr::kRouletteInfoFile};

Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct UploadReports : CorvaleMail::Runtime::API::ICloudSave {
    std::vector<std::string> heard;
    void OnUploadStart() override { heard.push_back("start"); }
    void OnUploadSuccess() override { heard.push_back("success"); }
    void OnUploadFailed(std::int64_t code) override { heard.push_back("failed " + std::to_string(code)); }
};

class CloudSaveLife : public Lives::AstrologyLife {
protected:
    void SetUp() override
    {
        AstrologyLife::SetUp();
        ASSERT_TRUE(server.Start(serverDir.Path(), /*tls*/ true)) << "cannot start the loopback https service";
    }
    void TearDown() override
    {
        Disconnect();
        AstrologyLife::TearDown();
    }

    // The game's client asks the test's service, trusting its certificate.
    void Connect()
    {
        workers = std::make_unique<Engine::WorkerPool>(harness->GetApp().MainQueue(), 2);
        http = std::make_unique<Engine::HttpClient>(*workers);
        http->SetCaFile(server.CaFile());
        CorvaleMailRuntime::SetHttpClient(http.get());
        CorvaleMailRuntime::SetDefaultServerInfo({server.BaseUrl() + "/list.json"});
        client = CorvaleMailRuntime::Instance();
        // The game made its client at start, from its own (empty) host setting.
        client->ServerConfig = {server.BaseUrl() + "/list.json"};
        Serve("Player");
        ASSERT_EQ(Await(client->Init("Publisher")), (std::pair{true, false}));
    }
    void Disconnect()
    {
        CorvaleMailRuntime::SetHttpClient(nullptr);
        http.reset();
        if (workers) workers->Shutdown();
        workers.reset();
        client = nullptr;
    }
    // The service lists itself, and signs the storage object /oss/<object> for the next save and load.
    void Serve(const std::string& object)
    {
        const std::string base = server.BaseUrl();
        const std::string signed_ = R"({"errorCode":0,"signUrl":")" + base + "/oss/" + object + R"(?sig=t"})";
        std::vector<Route> routes = {
            Route("GET", "/list.json", 200, R"({"urls":[")" + base + R"(/s"]})"),
            Route("POST", "/s/queryChannelDetail", 200, R"({"code":0,"channelInfo":{"channel":"Publisher"}})"),
            Route("POST", "/s/save", 200, signed_), Route("POST", "/s/load", 200, signed_)};
        for (const std::string& name :
             {std::string("Player"), std::string("GeneralInfo"), std::string("RouletteInfo"), std::string("damaged")}) {
            routes.push_back(Route("PUT", "/oss/" + name, 200, "", {}, false, 0, true));
            routes.push_back(Route("GET", "/oss/" + name, 200, "", {}, false, 0, true));
        }
        server.SetRoutes(routes);
    }
    // The request's answer comes back from a worker through the main-thread queue.
    template <class T>
    T Await(Engine::Task<T> task)
    {
        const bool done = harness->StepUntil(
            [&] {
            workers->WaitIdle();
            return task.IsDone();
            },
            600, "the online service's answer");
        if (!done) throw std::runtime_error("the online service never answered");
        return task.Result();
    }
    fs::path SaveFile(const std::string& name)
    {
        Mgr::ProfileMgr::Get().Flush();
        return fs::path(Corvale::Framework::Runtime::CoreMain::Save->DirPath()) / name;
    }
    void Upload(const fs::path& file, const std::string& object)
    {
        Serve(object);
        auto reports = std::make_shared<UploadReports>();
        EXPECT_TRUE(Await(client->CloudSaveUpload("player-1", "halvek", file, reports, "device-1"))) << object;
        EXPECT_EQ(reports->heard, (std::vector<std::string>{"start", "success"})) << object;
    }
    std::shared_ptr<CloudSaveLoader> Download(const std::string& object, const std::string& name)
    {
        Serve(object);
        auto loader = std::make_shared<CloudSaveLoader>(name);
        Await(client->CloudSaveDownload("player-1", "halvek", loader, "device-1"));
        return loader;
    }

    Engine::Testing::TempDir serverDir{"halvek-cloud-life"};
    Engine::Testing::HttpTestServer server;
    std::unique_ptr<Engine::WorkerPool> workers;
    std::unique_ptr<Engine::HttpClient> http;
    CorvaleMailRuntime* client = nullptr;
};

TEST_F(CloudSaveLife, TheSavesGoUpADamagedOneIsRefusedAndTheGameResumesFromTheGoodOnes)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    Connect();
    if (HasFatalFailure()) return;

    // The life at its first card, as its saves hold it, goes to the cloud.
    const std::string node = Node();
    const std::size_t cards = Journey()->infos.size();
    const std::vector<int> talents = TalentIdsOf(*Mgr::GameMgr::Instance().Player());
    std::map<std::string, Bytes> uploaded;
    for (const std::string& name : kSaves) {
        uploaded[name] = ReadBytes(SaveFile(name));
        ASSERT_FALSE(uploaded[name].empty()) << name;
        Upload(SaveFile(name), name);
    }

    // The life goes on: the local save moves past the uploaded one.
    ASSERT_TRUE(PlayOn([&] { return Node() != node && Journey()->infos.size() > cards; }, 60));
    harness->StepSeconds(1.f);
    const Bytes played = ReadBytes(SaveFile("Player"));
    ASSERT_NE(played, uploaded["Player"]);

    // A download damaged on the way is refused: the newer local save stays.
    Bytes damaged = uploaded["Player"];
    damaged[damaged.size() / 2] ^= 0x5A;
    const fs::path damagedFile = serverDir / "damaged";
    std::ofstream(damagedFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    Upload(damagedFile, "damaged");
    const auto refused = Download("damaged", "Player");
    EXPECT_EQ(refused->Result(), CloudSaveLoader::Outcome::Refused);
    EXPECT_EQ(ReadBytes(SaveFile("Player")), played);
    EXPECT_FALSE(fs::exists(SaveFile("Player.damaged")));

    // The good downloads become the local saves, byte for byte.
    for (const std::string& name : kSaves) {
        const auto loader = Download(name, name);
        EXPECT_EQ(loader->Result(), CloudSaveLoader::Outcome::Stored) << name << ": " << loader->Error();
        EXPECT_EQ(ReadBytes(SaveFile(name)), uploaded[name]) << name;
    }
    for (const Engine::LogLine& line : harness->Log().Lines())
        EXPECT_EQ(line.text.find("sig=t"), std::string::npos) << "a signed address was logged: " << line.text;
    Disconnect();

    // The game starts again on them and continues the life where it was uploaded.
    ContinueAfterRestart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([&] { return Journey()->infos.size() >= cards; }, 600, "the replayed cards"));
    harness->StepSeconds(1.5f);
    EXPECT_EQ(Node(), node);
    EXPECT_EQ(Journey()->infos.size(), cards);
    ASSERT_NE(Mgr::GameMgr::Instance().Player(), nullptr);
    EXPECT_EQ(TalentIdsOf(*Mgr::GameMgr::Instance().Player()), talents);
    // It plays on from there.
    ASSERT_TRUE(driver->Click(Lives::kNewestCard)) << driver->LastFailure();
    harness->StepSeconds(1.f);
    EXPECT_NE(Node(), node);
}

} // namespace
} // namespace Halvek::Testing
