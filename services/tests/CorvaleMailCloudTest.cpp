// The cloud save against the loopback https server, whose signed addresses point back at it: the
// round trip of the game's real saves, the downloads the game refuses, and every request's answer to the
// failures a service or a storage can give.

#include "CorvaleMailRig.h"

#include "data/mgr/ProfileMgr.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/SaveContainer.h"
#include "framework/save/SaveComponent.h"
#include "services/CloudSaveLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace CorvaleMail::Testing {
namespace {

namespace fs = std::filesystem;
using Runtime::CloudSaveLoader;
using Runtime::CorvaleMailRuntime;
using Bytes = std::vector<std::uint8_t>;

const fs::path kPlayedLife = fs::path(HALVEK_SOURCE_DIR) / "data/tests/data/PlayedLife";
// The order matters to the round trip test, which takes the first four requests to be those of
// Player.
const std::vector<std::string> kSaves = {"Player", "GeneralInfo", "RouletteInfo"};

// A file that cannot be opened gives an empty vector and no error, so comparing two missing files
// would pass.
Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk when the
// function returns. An empty vector still creates the file.
void WriteBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What an upload's caller heard, in order.
struct SaveReports : Runtime::API::ICloudSave {
    // A failure is kept as "failed " and its code. The prefix is 7 characters long, and substr(7)
    // further down relies on that to get the number back.
    std::vector<std::string> heard;
    void OnUploadStart() override { heard.push_back("start"); }
    void OnUploadSuccess() override { heard.push_back("success"); }
    void OnUploadFailed(std::int64_t code) override { heard.push_back("failed " + std::to_string(code)); }
};

struct LoadReports : Runtime::API::ICloudLoad {
    std::vector<std::string> heard;
    Bytes data;
    void OnDownloadSuccess(const Bytes& bytes) override
    {
        heard.push_back("success");
        data = bytes;
    }
    void OnDownloadFailed(std::int64_t code) override { heard.push_back("failed " + std::to_string(code)); }
};

// The fixture adds a real save component in its own directory to the mail rig, so that downloads
// end in files the game itself could load. The component belongs to its game object; save only
// points at it.
class CorvaleMailCloudTest : public CorvaleMailRig {
protected:
    void SetUp() override
    {
        CorvaleMailRig::SetUp();
        save = Engine::GameObject::Create("Save")->AddComponent<Corvale::Framework::Runtime::SaveComponent>();
        save->Init(local.Path());
        fs::create_directories(save->DirPath());
    }

    // The service signs the storage object /oss/<object> for the next save and load.
    void Serve(const std::string& object)
    {
        // Both replies sign the same object. The storage routes hand back on GET what the PUT
        // brought, which is what makes a round trip possible.
        const std::string signed_ = R"({"errorCode":0,"signUrl":")" + Base() + "/oss/" + object + R"(?sig=x"})";
        server->SetRoutes({Route("POST", "/s/save", 200, signed_), Route("POST", "/s/load", 200, signed_),
                           Route("PUT", "/oss/" + object, 200, "", {}, false, 0, true),
                           Route("GET", "/oss/" + object, 200, "", {}, false, 0, true)});
    }
    // The result is true only when the whole upload worked. The reports may be left out when a
    // test needs nothing more.
    bool Upload(const fs::path& file, const std::shared_ptr<SaveReports>& reports = nullptr)
    {
        return Await(client->CloudSaveUpload("c", "g", file, reports, "d"));
    }
    std::shared_ptr<CloudSaveLoader> Download(const std::string& name)
    {
        auto loader = std::make_shared<CloudSaveLoader>(name, save);
        // The result is dropped because the loader knows more: Stored, Refused when the bytes
        // arrived but are no usable save, or Failed when they did not arrive.
        Await(client->CloudSaveDownload("c", "g", loader, "d"));
        return loader;
    }
    fs::path Local(const std::string& name) const
    {
        // Pending writes are flushed first, since the callers read the file directly from disk.
        save->Flush();
        return fs::path(save->DirPath()) / name;
    }

    // local holds the game's saves, scratch the files made up for upload. Keeping them apart lets
    // a test count what is in the save directory.
    Engine::Testing::TempDir local{"halvek-cloud-local"};
    Engine::Testing::TempDir scratch{"halvek-cloud-scratch"};
    Corvale::Framework::Runtime::SaveComponent* save = nullptr;
};

// Each save makes the full trip and is compared with the original bytes, then the game's own
// reader opens the results. Matching bytes alone would not show that the files landed where the
// game looks for them.
TEST_F(CorvaleMailCloudTest, TheGamesSavesGoUpAndComeBackByteForByteAndTheGameLoadsThem)
{
    for (const std::string& name : kSaves) {
        Serve(name);
        auto reports = std::make_shared<SaveReports>();
        EXPECT_TRUE(Upload(kPlayedLife / name, reports)) << name;
        EXPECT_EQ(reports->heard, (std::vector<std::string>{"start", "success"})) << name;

        auto loader = Download(name);
        EXPECT_EQ(loader->Result(), CloudSaveLoader::Outcome::Stored) << name << ": " << loader->Error();
        EXPECT_EQ(ReadBytes(Local(name)), ReadBytes(kPlayedLife / name)) << name;
    }
    // The service was asked for an address, the bytes went there with an empty Content-Type, and back.
    const std::vector<nlohmann::json> asked = Asked();
    // Three saves with four requests each: ask for the upload address, PUT, ask for the download
    // address, GET.
    ASSERT_EQ(asked.size(), 12u);
    EXPECT_EQ(asked[0]["path"], "/s/save");
    EXPECT_EQ(asked[0]["body"], R"({"clientId":"c","gameId":"g","deviceId":"d","gameVersion":"1.3.0"})");
    EXPECT_EQ(asked[1]["method"], "PUT");
    EXPECT_EQ(asked[1]["path"], "/oss/Player?sig=x");
    EXPECT_EQ(asked[1]["headers"]["Content-Type"], "");
    EXPECT_EQ(asked[1]["headers"]["Content-Length"], std::to_string(ReadBytes(kPlayedLife / "Player").size()));
    EXPECT_EQ(asked[2]["path"], "/s/load");
    EXPECT_EQ(asked[2]["body"], asked[0]["body"]);
    EXPECT_EQ(asked[3]["method"], "GET");

    // The game's own load reads the three downloads.
    Halvek::Mgr::ProfileMgr reader;
    reader.SetSaveComponent(save);
    reader.LoadAllPlayerLogic();
    EXPECT_NE(reader.PlayerSave(), nullptr);
    EXPECT_NE(reader.LoadGeneralInfo(), nullptr);
    EXPECT_NE(reader.LoadRouletteInfo(), nullptr);
    EXPECT_TRUE(fs::exists(Local("Player")));
    // A ".damaged" file would mean that the reader had set the download aside as unreadable.
    EXPECT_FALSE(fs::exists(Local("Player.damaged")));
    // The signed address is a credential for the storage object, so its signature must not appear
    // in the log.
    ExpectNothingSecretLogged({"sig=x"});
}

// Uploads are not checked, so each damaged file goes up without complaint. The loader judges the
// bytes before it touches the local save, and each refusal must leave that file byte for byte the
// same.
TEST_F(CorvaleMailCloudTest, ADownloadTheGameWouldNotLoadLeavesTheLocalSaveAsItWas)
{
    const Bytes good = ReadBytes(kPlayedLife / "Player");
    // A good local save comes first, so that there is something a wrong download could spoil.
    ASSERT_TRUE(save->StoreFile("Player", good).ok());

    auto flipped = [&](std::size_t at) {
        Bytes bytes = good;
        // XOR with a value other than 0 always changes the byte, whatever it was.
        bytes[at] ^= 0x5A;
        return bytes;
    };
    auto withHeader = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The cases cover length, content, header and identity. Byte 0 lies in the signature and byte
    // 4 in the main version, and the GeneralInfo file is a valid save of the wrong kind.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"an empty download", {}},
        {"a truncated file", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"a byte of the compressed graph changed", flipped(good.size() / 2)},
        {"another signature", withHeader(0, static_cast<std::uint8_t>(good[0] ^ 0xFF))},
        {"an older main version", withHeader(4, 0)},
        {"the meta state under the life's name", ReadBytes(kPlayedLife / "GeneralInfo")},
        {"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}},
    };
    for (const auto& [what, bytes] : cases) {
        // The object's name in the storage has nothing to do with the local name: the loader is
        // asked for Player and gets the bytes of "damaged".
        Serve("damaged");
        WriteBytes(scratch / "damaged", bytes);
        ASSERT_TRUE(Upload(scratch / "damaged")) << what;
        auto loader = Download("Player");
        EXPECT_EQ(loader->Result(), CloudSaveLoader::Outcome::Refused) << what;
        EXPECT_FALSE(loader->Error().empty()) << what;
        EXPECT_EQ(ReadBytes(Local("Player")), good) << what;
    }
    // Nothing was set aside either: the local file was never touched.
    EXPECT_EQ(std::distance(fs::directory_iterator(save->DirPath()), fs::directory_iterator()), 1);
    // One message for each refused download: the log is not cleared in the loop, so the count
    // equals the number of cases.
    EXPECT_EQ(Logged("云存档Player不是可读的存档，本地存档保持不变"), static_cast<int>(cases.size()));

    // A failed download and a name that is no save keep the local files too.
    server->SetRoutes({Route("POST", "/s/load", 200, R"({"signUrl":")" + Base() + R"(/oss/none"})")});
    auto missing = Download("Player");
    EXPECT_EQ(missing->Result(), CloudSaveLoader::Outcome::Failed);
    EXPECT_EQ(missing->Code(), CorvaleMailRuntime::kDownloadFailed);
    EXPECT_EQ(ReadBytes(Local("Player")), good);
    // The bytes and the header are good here, so only the name can be the reason: one that leads
    // out of the save directory is refused.
    EXPECT_FALSE(CloudSaveLoader::Refusal("../Player", good, Corvale::Framework::Runtime::SaveComponent::kDefaultSignature,
                                          Corvale::Framework::Runtime::SaveComponent::kDefaultMainVersion)
                     .empty());
}

// Six kinds of request meet seven kinds of reply, 42 runs in all. A reply that cannot be used
// gives 6, the service's own code is passed through, and a missing Date header does no harm.
TEST_F(CorvaleMailCloudTest, EveryCloudRequestAnswersEveryBadReplyWithItsFailure)
{
    // One request family: its path, a good reply, and the code it reports (0 on success).
    struct Family {
        const char* name;
        std::string path;
        std::string goodReply;
        std::function<Engine::Task<std::int64_t>(CorvaleMailRuntime*)> run;
    };
    // Runs either kind of download and turns its report into a number. The count check makes sure
    // that the caller hears exactly one answer.
    auto stored = [](CorvaleMailRuntime* c, bool interval) -> Engine::Task<std::int64_t> {
        auto loads = std::make_shared<LoadReports>();
        auto task =
            interval ? c->CloudSaveDownloadWithInterval("c", "g", loads, "d") : c->CloudSaveDownload("c", "g", loads, "d");
        const bool ok = co_await task;
        EXPECT_EQ(loads->heard.size(), 1u);
        co_return ok ? 0 : std::stoll(loads->heard.at(0).substr(7));
    };
    // Turns a request that answers by callback into a task. The list is shared between callback
    // and task, so it lives as long as either needs it.
    auto code = [](std::function<void(CorvaleMailRuntime*, std::function<void(int)>)> start) {
        return [start](CorvaleMailRuntime* c) -> Engine::Task<std::int64_t> {
            auto calls = std::make_shared<std::vector<int>>();
            start(c, [calls](int c) { calls->push_back(c); });
            auto heard = Engine::WaitUntil([calls] { return !calls->empty(); });
            co_await heard;
            co_return calls->at(0);
        };
    };
    const std::string signUrl = R"("signUrl":")" + Base() + R"(/oss/f")";
    // The good reply of the interval query is an empty object, so a missing code has to be read as
    // 0.
    const std::vector<Family> families = {
        {"upload", "/save", "{\"errorCode\":0," + signUrl + "}",
         [](CorvaleMailRuntime* c) -> Engine::Task<std::int64_t> {
             auto reports = std::make_shared<SaveReports>();
             auto task = c->CloudSaveUpload("c", "g", kPlayedLife / "RouletteInfo", reports, "d");
             const bool ok = co_await task;
             // An upload reports "start" before its result, so the last entry is the one that
             // holds the code.
             co_return ok ? 0 : std::stoll(reports->heard.back().substr(7));
         }},
        {"download", "/load", "{\"errorCode\":0," + signUrl + "}", [stored](CorvaleMailRuntime* c) { return stored(c, false); }},
        {"download with interval", "/loadwithinterval", "{\"errorCode\":0," + signUrl + "}",
         [stored](CorvaleMailRuntime* c) { return stored(c, true); }},
        {"interval query", "/getloadinterval", "{}",
         [](CorvaleMailRuntime* c) -> Engine::Task<std::int64_t> {
             auto replies = std::make_shared<std::vector<std::int64_t>>();
             c->GetLoadInterval("c", "d", [replies](CorvaleMail::Runtime::Data::CloudLoadIntervalResponse r) {
                 replies->push_back(r.ErrorCode);
             });
             auto heard = Engine::WaitUntil([replies] { return !replies->empty(); });
             co_await heard;
             co_return replies->at(0);
         }},
        {"interval reset", "/resetloadinterval", R"({"code":0})",
         code([](CorvaleMailRuntime* r, std::function<void(int)> cb) { r->ResetLoadInterval("c", "d", std::move(cb)); })},
        {"interval clear", "/clearloadinterval", R"({"code":0})",
         code([](CorvaleMailRuntime* r, std::function<void(int)> cb) { r->ClearLoadInterval("c", "d", std::move(cb)); })},
    };
    // With bodyOfFamily the reply is a good one and only the status, the delay or the header is at
    // fault. This shows that a 500 is refused even when its body would have been accepted.
    struct Failure {
        const char* what;
        int status;
        std::string body; // "" with bodyOfFamily false: an empty body
        bool bodyOfFamily;
        bool noDate;
        double delay;
        std::int64_t code;
    };
    // The bodies with a code carry it as both errorCode and code, so one row serves the families
    // that read either name.
    const std::vector<Failure> failures = {
        {"an error status", 500, "", true, false, 0, 6},
        {"an empty body", 200, "", false, false, 0, 6},
        {"a body that is not JSON", 200, "<html>", false, false, 0, 6},
        {"a member of the wrong kind", 200, R"({"errorCode":"0","code":"0"})", false, false, 0, 6},
        {"no answer in time", 200, "", true, false, 0.6, 6},
        {"no Date header, which none of them reads", 200, "", true, true, 0, 0},
        {"the service's own code", 200, R"({"errorCode":3,"code":3})", false, false, 0, 3},
    };
    for (const Family& family : families) {
        for (const Failure& f : failures) {
            server->SetRoutes(
                {Route("POST", "/s" + family.path, f.status, f.bodyOfFamily ? family.goodReply : f.body, {}, f.noDate, f.delay),
                 Route("PUT", "/oss/f", 200, "", {}, false, 0, true), Route("GET", "/oss/f", 200, "x")});
            // The server keeps the requests of earlier runs, so only those from this index on
            // belong to this run.
            const std::size_t before = server->Requests().size();
            EXPECT_EQ(Await(family.run(client)), f.code) << family.name << ", " << f.what;
            // A refusal by the service never reaches the storage.
            if (f.code != 0) {
                std::vector<nlohmann::json> all = server->Requests();
                for (std::size_t i = before; i < all.size(); ++i)
                    EXPECT_NE(all[i]["path"].get<std::string>().rfind("/oss", 0), 0u) << family.name << ", " << f.what;
            }
        }
        // seen is the index of this family's first request; it is moved past all of the family's
        // requests at the end of the loop.
        const nlohmann::json sent = server->Requests()[seen];
        const std::string gameId =
            family.path.find("interval") != std::string::npos && family.path != "/loadwithinterval" ? "corvale" : "g";
        EXPECT_EQ(sent["body"], R"({"clientId":"c","gameId":")" + gameId + R"(","deviceId":"d","gameVersion":"1.3.0"})")
            << family.name;
        EXPECT_EQ(sent["headers"]["Content-Type"], "application/json") << family.name;
        seen = server->Requests().size();
    }
    ExpectNothingSecretLogged();
}

// Here the service answers well and the storage step goes wrong. A failed upload gives 7 and a
// failed download 8 whatever the cause, and only the log tells the causes apart.
TEST_F(CorvaleMailCloudTest, StorageTransfersThatFailReportSevenAndEight)
{
    struct Case {
        const char* what;
        Route storage;
        std::string signUrl; // "" for the loopback server's
        const char* logged;
    };
    // The last two rows give addresses that are refused before a connection is made, so the
    // storage route they carry must never be used.
    const std::vector<Case> cases = {
        {"an error status", Route("PUT", "/oss/f", 500), "", "HTTP 500"},
        {"no answer in time", Route("PUT", "/oss/f", 200, "", {}, false, 0.6), "", "timeout"},
        {"a plain-http address off loopback", Route("PUT", "/oss/f"), "http://192.0.2.1/oss/f",
         "the storage address is not https"},
        {"an address of another scheme", Route("PUT", "/oss/f"), "file:///etc/passwd", "the storage address is not https"},
    };
    for (const Case& c : cases) {
        const std::string signUrl = c.signUrl.empty() ? Base() + "/oss/f" : c.signUrl;
        // The download has to meet the same fault as the upload, so the route is copied and only
        // its method changed.
        Route get = c.storage;
        get.method = "GET";
        server->SetRoutes({Route("POST", "/s/save", 200, R"({"signUrl":")" + signUrl + R"("})"),
                           Route("POST", "/s/load", 200, R"({"signUrl":")" + signUrl + R"("})"), c.storage, get});
        const std::size_t before = server->Requests().size();
        auto saves = std::make_shared<SaveReports>();
        EXPECT_FALSE(Upload(kPlayedLife / "Player", saves)) << c.what;
        EXPECT_EQ(saves->heard, (std::vector<std::string>{"start", "failed 7"})) << c.what;
        auto loads = std::make_shared<LoadReports>();
        EXPECT_FALSE(Await(client->CloudSaveDownload("c", "g", loads, "d"))) << c.what;
        EXPECT_EQ(loads->heard, std::vector<std::string>{"failed 8"}) << c.what;
        EXPECT_EQ(Logged(std::string("OSS上传失败: ") + c.logged), 1) << c.what;
        EXPECT_EQ(Logged(std::string("OSS下载失败: ") + c.logged), 1) << c.what;
        if (!c.signUrl.empty()) {
            // The two requests are the save and the load call; neither transfer was tried.
            EXPECT_EQ(server->Requests().size(), before + 2) << c.what << ": only the service was asked";
        }
        // Logged counts over the whole log, and two rows expect the same message, so each row has
        // to start with an empty one.
        harness.Log().Clear();
    }

    // A file that is not there is reported before anything is sent.
    auto saves = std::make_shared<SaveReports>();
    const std::size_t before = server->Requests().size();
    EXPECT_FALSE(Upload(scratch / "absent", saves));
    // The file is checked before the upload begins, so code 9 comes without a "start" ahead of it.
    EXPECT_EQ(saves->heard, std::vector<std::string>{"failed 9"});
    // A directory is no file to upload either. No reports are passed here, so the failure shows
    // only in the result.
    EXPECT_FALSE(Upload(scratch.Path()));
    EXPECT_EQ(server->Requests().size(), before);
    ExpectNothingSecretLogged();
}

} // namespace
} // namespace CorvaleMail::Testing
