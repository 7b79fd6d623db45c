// The mail poll against the loopback https server: what it asks, what it keeps in "mail.bytes", what
// it reports for each answer a server can give, and that it goes on polling in real time.

#include "services/CorvaleMailRuntime.h"
#include "services/CorvaleMailStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/io/AtomicFile.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/utility/RuntimeUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using CorvaleMail::Runtime::CorvaleMailRuntime;
using Engine::Testing::HttpTestServer;
using Route = HttpTestServer::Route;
using namespace std::chrono_literals;
namespace Data = CorvaleMail::Runtime::Data;
namespace API = CorvaleMail::Runtime::API;
using ProtectPath = Corvale::Framework::Runtime::RuntimeUtilities::Path;

namespace {

// The client's clock in most tests, in UTC seconds. Expiry times are given relative to it, so kNow
// + 50 is a mail with fifty seconds left.
constexpr std::int64_t kNow = 1'800'000'000;

// What the poll reported, in order: "ok <client's mail ids>" or "failed <message>".
struct Recorder : API::IMailUpdate {
    void OnMailUpdateSuccess(std::shared_ptr<Data::ClientMailData> mailData) override
    {
        // With no mails in the box the entry is a bare "ok"; with mails 7 and 9 it is "ok 7 9", in
        // the box's own order.
        std::string ids;
        for (const Data::MailInfo& m : mailData->ReceivedMails) ids += " " + std::to_string(m.Id);
        calls.push_back("ok" + ids);
        // Keeps the very pointer the client handed over, so a test can check that it is the
        // mailbox the client goes on updating.
        last = mailData;
    }
    void OnMailUpdateFailed(std::shared_ptr<Data::ClientMailData> mailData, const std::string& errorMsg) override
    {
        calls.push_back("failed " + errorMsg);
        last = mailData;
    }
    std::vector<std::string> calls;
    std::shared_ptr<Data::ClientMailData> last;
};

// By default the mail lives one day past kNow and carries version 1.0.0, below the 1.3.0 that
// MakeClient gives the client. A test that wants an expired or mismatched mail overrides just that
// argument. The values are pasted in unescaped.
std::string MailJson(std::int64_t id, std::int64_t invalidTime = kNow + 86400, const char* version = "1.0.0")
{
    return R"({"id":)" + std::to_string(id) + R"(,"title":"T)" + std::to_string(id) +
        R"(","createTime":1700000000,"content":"c",)" + R"("invalidTime":)" + std::to_string(invalidTime) +
        R"(,"extraInfo":"{}","version":")" + version + R"("})";
}

// Wraps the mails in a success answer. The comma goes before every mail but the first, so an empty
// vector still gives a valid empty list.
std::string Mails(const std::vector<std::string>& mails)
{
    std::string list;
    for (const std::string& m : mails) list += (list.empty() ? "" : ",") + m;
    return R"({"errorCode":0,"mails":[)" + list + "]}";
}

class CorvaleMailPollTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Made before any test's harness exists, so whatever its first use logs cannot land in a
        // test's log.
        CorvaleBuild::Runtime::BuildConfiguration::Instance();
        certs = std::make_unique<Engine::Testing::TempDir>("halvek-mailpoll");
        server = std::make_unique<HttpTestServer>();
        // The result is only stored here; SetUp asserts it, so each test fails with a clear
        // message when the server did not start.
        started = server->Start(certs->Path(), /*tls*/ true);
    }
    static void TearDownTestSuite()
    {
        // The server goes before the directory it was started with.
        server.reset();
        certs.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(started) << "cannot start the loopback https server";
        // Each test has its own temporary directory, so it starts without a "mail.bytes". This
        // must be set before the first CheckMails, which loads the store.
        ProtectPath::SetProtectPath(data.Path());
        http.SetCaFile(server->CaFile());
        CorvaleMailRuntime::SetHttpClient(&http);
        CorvaleMailRuntime::SetDefaultServerInfo({Base() + "/list.json"});
        // The server is shared by the whole suite and its request list keeps growing. Polls()
        // skips everything before this mark.
        seen = server->Requests().size();
        MakeClient();
        // The game stands still: the poll's pause is real time, not the game's.
        harness.GetApp().SetTimeScale(0.f);
    }
    // A client as the game would have it once Init chose the server at Base() + "/s".
    void MakeClient()
    {
        // Also called by tests that destroyed the previous client's object. The hooks below belong
        // to the instance, so they have to be set again on the new one.
        client = CorvaleMailRuntime::Instance();
        client->serverURL = Base() + "/s";
        client->appVersion = "1.3.0";
        // Short enough that the reply held back for 1.0 s in the table of answers counts as no
        // answer.
        client->requestTimeout = 300ms;
        client->mailNowUtcSeconds = [] { return kNow; };
        // This clock moves only when a test adds to fakeSeconds, so no pause ends by itself.
        // Counting the reads lets Poll() notice that the client has begun to wait again.
        client->mailPollClock = [this] {
            ++clockReads;
            return fakeSeconds;
        };
    }
    void TearDown() override
    {
        // The poll is stopped while the clock it reads, the http client and the workers still
        // exist; all of them are members of this fixture.
        client->DisableMailCheck();
        CorvaleMailRuntime::SetHttpClient(nullptr);
        CorvaleMailRuntime::SetDefaultServerInfo({});
        ProtectPath::SetProtectPath({});
        workers.Shutdown();
    }

    static std::string Base() { return "https://127.0.0.1:" + std::to_string(server->Port()); }

    // Steps frames (the transfers' workers answer between them) until the condition holds.
    void Step(const std::function<bool()>& done)
    {
        // Gives up after 5000 rounds of at least 1 ms each, so a poll that hangs fails the test
        // instead of blocking the run.
        for (int i = 0; i < 5000 && !done(); ++i) {
            harness.StepFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // with its next line.
        ASSERT_TRUE(done()) << "the poll never got there";
    }

    std::vector<nlohmann::json> Polls() const
    {
        std::vector<nlohmann::json> polls;
        const std::vector<nlohmann::json> all = server->Requests();
        // Starts at the mark taken in SetUp and keeps only the mail path, so counts and back()
        // refer to this test's polls.
        for (std::size_t i = seen; i < all.size(); ++i) {
            if (all[i]["path"] == "/s/mails") polls.push_back(all[i]);
        }
        return polls;
    }

    // One poll answered by `reply`: the first through CheckMails, the later ones once the pause passed.
    // Returns when the poll has dealt with the answer and waits for the next pause.
    void Poll(const Route& reply, const std::function<void()>& start = {})
    {
        // The route is in place before the poll is set going, so the request cannot meet the
        // previous answer.
        server->SetRoutes({reply});
        const std::size_t before = Polls().size();
        // Without a start function the clock jumps by exactly one pause, which lets the waiting
        // poll ask once more and then wait again.
        if (start) start();
        else fakeSeconds += client->checkDuration;
        // First wait: the request has reached the server. The client may not have handled the
        // answer yet, so a test could not check the reports at this point.
        Step([&] { return Polls().size() > before; });
        // The clock is read again only when the poll starts its next pause, after the answer.
        clockReads = 0;
        Step([&] { return clockReads > 0; });
    }

    std::filesystem::path StorePath() const { return data.Path() / "mail.bytes"; }
    Data::MailStore StoreOnDisk() const
    {
        const auto bytes = Engine::AtomicFile::Read(StorePath(), 1 << 20);
        EXPECT_TRUE(bytes.ok());
        // The expectation above does not stop the function, so an unreadable file yields an empty
        // store here rather than a read of a value that is not there.
        if (!bytes.ok()) return {};
        auto store = Data::DecodeMailStore(bytes.value());
        EXPECT_TRUE(store.ok()) << store.error();
        return store.ok() ? store.value() : Data::MailStore{};
    }
    static std::vector<std::int64_t> Ids(const Data::ClientMailData& box)
    {
        std::vector<std::int64_t> ids;
        for (const Data::MailInfo& m : box.ReceivedMails) ids.push_back(m.Id);
        return ids;
    }

    // The order of these members matters: the workers are built on the harness's queue and the
    // http client on the workers. Destruction runs in reverse, so each goes before what it depends
    // on.
    Engine::Testing::Harness harness;
    Engine::Testing::TempDir data{"halvek-mailstore"};
    Engine::WorkerPool workers{harness.GetApp().MainQueue(), 2};
    Engine::HttpClient http{workers};
    CorvaleMailRuntime* client = nullptr;
    Recorder recorder;
    std::size_t seen = 0; // requests of earlier tests
    double fakeSeconds = 1000;
    int clockReads = 0;

    static inline std::unique_ptr<Engine::Testing::TempDir> certs;
    static inline std::unique_ptr<HttpTestServer> server;
    static inline bool started = false;
};

} // namespace

TEST_F(CorvaleMailPollTest, NewMailsAreKeptWrittenAndReportedOnceAndKnownOnesAreNotAddedAgain)
{
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(7), MailJson(9)})),
         [&] { client->CheckMails("u1", "c1", &recorder, {}); });
    // Bodies are compared as text, so the order of the keys and the spelling of "recievedId" are
    // fixed by these tests too. A mailbox without mails leaves that key out.
    EXPECT_EQ(Polls().back()["body"], R"({"clientId":"u1","channel":"c1"})") << "a new mailbox asks from 0";
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ok 7 9"})) << "no report before the first answer";
    // Read back from disk, not from the client, so this shows that the new mails were saved during
    // the poll itself.
    const Data::MailStore disk = StoreOnDisk();
    ASSERT_EQ(disk.count("u1"), 1u);
    EXPECT_EQ(Ids(*disk.at("u1")), (std::vector<std::int64_t>{7, 9}));
    EXPECT_EQ(disk.at("u1")->LastReceivedId, 9);
    EXPECT_EQ(disk.at("u1")->MailStates,
              (std::map<std::int64_t, Data::EnumMailReadState>{{7, Data::EnumMailReadState::Received},
                                                               {9, Data::EnumMailReadState::Received}}));

    // The server sends 9 again with the new 10: 9 is not listed twice.
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(9), MailJson(10)})));
    // The id sent is the highest one kept so far, 9 after mails 7 and 9, and it tells the server
    // where to go on.
    EXPECT_EQ(Polls().back()["body"], R"({"recievedId":9,"clientId":"u1","channel":"c1"})");
    EXPECT_EQ(recorder.calls.back(), "ok 7 9 10");
    EXPECT_EQ(Ids(*StoreOnDisk().at("u1")), (std::vector<std::int64_t>{7, 9, 10}));
    EXPECT_EQ(recorder.last, client->SavedMailData().at("u1")) << "the caller holds the mailbox the poll updates";
}

// One poll is led through every kind of answer. Failures of transport and of content give
// different messages, while an empty body, an unknown code or a success without mails gives no
// report at all.
TEST_F(CorvaleMailPollTest, EachAnswerIsReportedOnceOrNotAtAllAndThePollGoesOn)
{
    // Since the calls are cleared before each case, `reported` is the complete list expected from
    // that one answer.
    struct Case {
        const char* what;
        Route reply;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {"an error status", Route("POST", "/s/mails", 503, "busy"), {"failed 网络异常"}},
        {"no answer in time", Route("POST", "/s/mails", 200, Mails({MailJson(1)}), {}, false, 1.0), {"failed 网络异常"}},
        {"an empty body", Route("POST", "/s/mails", 200, ""), {}},
        {"a body that is not JSON", Route("POST", "/s/mails", 200, "<html>"), {"failed 服务器响应失败"}},
        {"JSON of another shape", Route("POST", "/s/mails", 200, R"({"errorCode":0,"mails":"none"})"), {"failed 服务器响应失败"}},
        {"the server's failure", Route("POST", "/s/mails", 200, R"({"errorCode":1})"), {"failed 服务器响应失败"}},
        {"another code", Route("POST", "/s/mails", 200, R"({"errorCode":5,"mails":[)" + MailJson(1) + "]}"), {}},
        {"no mails", Route("POST", "/s/mails", 200, R"({"errorCode":0,"mails":[]})"), {}},
        {"no mail list", Route("POST", "/s/mails", 200, R"({"errorCode":0})"), {}},
    };
    bool first = true;
    // Only the first case starts the poll. Each later one is asked by the same poll, so reaching
    // it also proves that the answer before it did not end the polling.
    for (const Case& c : cases) {
        recorder.calls.clear();
        if (first) Poll(c.reply, [&] { client->CheckMails("u1", "c1", &recorder); });
        else Poll(c.reply);
        first = false;
        EXPECT_EQ(recorder.calls, c.reported) << c.what;
    }
    // Mail 1 was in the late reply and in the one with code 5, yet neither caused a write.
    EXPECT_FALSE(std::filesystem::exists(StorePath())) << "no answer brought a mail";
    // After all of them the poll still asks, and a good answer still lands.
    recorder.calls.clear();
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(3)})));
    // Mail 3 stands alone, so mail 1 from the refused answers did not get into the mailbox in
    // memory either.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ok 3"}));
}

TEST_F(CorvaleMailPollTest, AKnownMailboxIsReportedAtOnceWithRewardsMarkedAndExpiredMailsGone)
{
    // Three fates in one box: mail 1 is ordinary, mail 2 expires at kNow + 50, and mail 3 asks for
    // version 9.0 while the client is 1.3.0. The mismatched mail is still listed; only its state
    // differs.
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(1), MailJson(2, kNow + 50), MailJson(3, kNow + 86400, "9.0")})),
         [&] { client->CheckMails("u1", "c1", &recorder); });
    ASSERT_EQ(recorder.calls, (std::vector<std::string>{"ok 1 2 3"}));
    EXPECT_EQ(client->SavedMailData().at("u1")->MailStates.at(3), Data::EnumMailReadState::VersionMismatch);

    // Later, another caller: mail 2 expired meanwhile and mail 1's reward was taken.
    client->mailNowUtcSeconds = [] { return kNow + 50; };
    // The clock now equals mail 2's invalidTime exactly, so this also fixes the boundary: a mail
    // is gone at that second, not one second after it.
    Recorder other;
    // The server's answer brings no mails and therefore causes no report, so the single "ok 1 3"
    // must come from CheckMails itself. The {1} names the mail whose reward was taken.
    Poll(Route("POST", "/s/mails", 200, R"({"errorCode":0})"), [&] { client->CheckMails("u1", "c1", &other, {1}); });
    ASSERT_EQ(other.calls, (std::vector<std::string>{"ok 1 3"})) << "reported at once, before the poll";
    EXPECT_EQ(recorder.calls.size(), 1u) << "the earlier caller hears nothing more";
    const Data::MailStore disk = StoreOnDisk();
    EXPECT_EQ(Ids(*disk.at("u1")), (std::vector<std::int64_t>{1, 3}));
    // An expired mail loses its state as well, whereas the deleted mail below keeps an entry
    // marked Deleted.
    EXPECT_EQ(disk.at("u1")->MailStates.count(2), 0u);
    EXPECT_EQ(disk.at("u1")->MailStates.at(1), Data::EnumMailReadState::GotReward);

    client->DeleteMail("u1", 3);
    EXPECT_EQ(StoreOnDisk().at("u1")->MailStates.at(3), Data::EnumMailReadState::Deleted);
    const auto before = std::filesystem::last_write_time(StorePath());
    // Moved back an hour so that any rewrite would show, even where file times are too coarse to
    // tell two quick writes apart.
    std::filesystem::last_write_time(StorePath(), before - 1h);
    client->DeleteMail("u1", 99);
    client->DeleteMail("nobody", 3);
    EXPECT_EQ(std::filesystem::last_write_time(StorePath()), before - 1h) << "nothing to delete, nothing written";
}

TEST_F(CorvaleMailPollTest, ASecondCheckEndsTheFirstPollAndReportsOnlyForItsClient)
{
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(1)})), [&] { client->CheckMails("a", "c1", &recorder); });
    ASSERT_EQ(recorder.calls, (std::vector<std::string>{"ok 1"}));
    // Starting b does not move the clock, so a's poll is still inside its pause when it is
    // replaced.
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(5)})), [&] { client->CheckMails("b", "c1", &recorder); });
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ok 1", "ok 5"})) << "a new mailbox reports nothing before its poll";
    EXPECT_EQ(Polls().back()["body"], R"({"clientId":"b","channel":"c1"})");

    // Two pauses later only b was asked again: a's poll ended with its wait.
    Poll(Route("POST", "/s/mails", 200, R"({"errorCode":0})"));
    Poll(Route("POST", "/s/mails", 200, R"({"errorCode":0})"));
    const std::vector<nlohmann::json> polls = Polls();
    // Guards the loop below: with fewer than two polls, size() - 2 would wrap around to a huge
    // unsigned index.
    ASSERT_GE(polls.size(), 4u);
    // Each jump of the clock would also have ended a's pause. Had that poll survived, one of the
    // last two requests would name a.
    for (std::size_t i = polls.size() - 2; i < polls.size(); ++i)
        EXPECT_EQ(polls[i]["body"], R"({"recievedId":5,"clientId":"b","channel":"c1"})");
    // Only the polling of a ended; its mailbox stays in memory beside b's.
    EXPECT_EQ(client->SavedMailData().size(), 2u);

    // Disabled, the poll asks no more once its pause ends.
    client->DisableMailCheck();
    const std::size_t asked = Polls().size();
    // The pause is allowed to run out, frames give the poll its chance to ask, and waiting for the
    // workers makes sure a request already under way would be counted.
    fakeSeconds += client->checkDuration;
    harness.StepFrames(10);
    workers.WaitIdle();
    harness.StepFrames(2);
    EXPECT_EQ(Polls().size(), asked);
}

TEST_F(CorvaleMailPollTest, ThePauseIsRealTimeWhileTheGameStandsStill)
{
    // The app's own unscaled clock, which the fixed frames of the harness advance while the time scale is 0.
    client->mailPollClock = [] { return Engine::Scheduler::Current()->RealNow(); };
    // Set before CheckMails so that the first pause already uses it.
    client->checkDuration = 2;
    server->SetRoutes({Route("POST", "/s/mails", 200, R"({"errorCode":0})")});
    client->CheckMails("u1", "c1", &recorder);
    Step([&] { return Polls().size() >= 3; });
    // Three polls have two pauses of 2 s between them, so the third cannot come before 4.0. On the
    // scaled clock, which stands at 0, the second poll would never come.
    EXPECT_GE(Engine::Scheduler::Current()->RealNow(), 4.0);
    EXPECT_EQ(harness.GetApp().TimeScale(), 0.f);
}

TEST_F(CorvaleMailPollTest, ExpiryIsJudgedInUtcWhateverTheLocalZone)
{
    // Eight hours east of UTC, a mail valid for one more hour of UTC must stay.
    const char* zone = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned. The pointer's null check
    // still tells an unset variable from an empty one when restoring.
    const std::string old = zone ? zone : "";
    // POSIX counts the offset westwards, so "CST-8" means UTC plus eight hours.
    setenv("TZ", "CST-8", 1);
    tzset();
    // Drops the fixed clock so that the client uses its own, which is what this test is about.
    client->mailNowUtcSeconds = nullptr;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // If local time were taken for UTC, the client would be 28800 s ahead and drop mail 1, which
    // has 3600 s left. Mail 2 ended an hour ago and shows that expiry is applied at all.
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(1, now + 3600), MailJson(2, now - 3600)})),
         [&] { client->CheckMails("u1", "c1", &recorder); });
    // The zone is put back before the expectations, so a failing one cannot leave it changed for
    // later tests.
    if (zone) setenv("TZ", old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ok 1"}));
    EXPECT_EQ(Ids(*StoreOnDisk().at("u1")), (std::vector<std::int64_t>{1}));
}

TEST_F(CorvaleMailPollTest, AHostileStoreIsSetAsideUnreadAndANewOneWritten)
{
    // A valid store with one empty mailbox serves as the base that the damaged versions are cut
    // from.
    const auto good = Data::EncodeMailStore({{"u1", std::make_shared<Data::ClientMailData>()}});
    ASSERT_TRUE(good.ok());
    const std::string whole(good.value().begin(), good.value().end());
    std::string renamed = whole;
    const std::size_t at = renamed.find("ClientMailData");
    ASSERT_NE(at, std::string::npos);
    // The new name is 14 characters long like the old one, so no length or offset in the file
    // shifts and only the class name is wrong.
    renamed.replace(at, 14, "ClientMailDatX");
    // The junk is given its length of 6 because it begins with a zero byte, at which a plain C
    // string would end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"of a class the store does not have", renamed},
        {"junk", std::string("\x00\x01junk", 6)},
    };
    for (const auto& [what, bytes] : cases) {
        // Removes the store and the ".damaged" file of the case before, so what is found aside
        // later belongs to this case.
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        std::ofstream(StorePath(), std::ios::binary) << bytes;
        // A new process: the store is loaded by the first CheckMails.
        Engine::GameObject::DestroyImmediate(client->GetGameObject());
        MakeClient();
        // Without this, the warning from an earlier case would satisfy the check for a later one.
        harness.Log().Clear();
        recorder.calls.clear();
        Poll(Route("POST", "/s/mails", 200, Mails({MailJson(4)})), [&] { client->CheckMails("u1", "c1", &recorder); });
        EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "Failed to deserialize. Reason: ")) << what;
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ok 4"})) << what << ": the store started empty";
        std::ifstream aside(data.Path() / "mail.bytes.damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bytes) << what << ": kept aside as it was";
        EXPECT_EQ(Ids(*StoreOnDisk().at("u1")), (std::vector<std::int64_t>{4})) << what;
    }
}

TEST_F(CorvaleMailPollTest, AFailedWriteKeepsTheGoodStoreWholeAndIsLogged)
{
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(1)})), [&] { client->CheckMails("u1", "c1", &recorder); });
    const auto before = Engine::AtomicFile::Read(StorePath(), 1 << 20);
    ASSERT_TRUE(before.ok());
    const std::filesystem::path store = StorePath();
    // Only writes to the store fail, with "no space left"; 0 lets other targets through. The
    // lambda refers to the local `store`, so the fault is cleared again inside this test.
    Engine::AtomicFile::SetWriteFault([&](const std::filesystem::path& target) { return target == store ? ENOSPC : 0; });
    Poll(Route("POST", "/s/mails", 200, Mails({MailJson(2)})));
    Engine::AtomicFile::SetWriteFault({});
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "Failed to serialize. Reason: "));
    const auto after = Engine::AtomicFile::Read(StorePath(), 1 << 20);
    ASSERT_TRUE(after.ok());
    // Compared byte for byte: the failed write left neither a partial file nor a changed one.
    EXPECT_EQ(after.value(), before.value());
    EXPECT_EQ(recorder.calls.back(), "ok 1 2") << "the mailbox in memory still has the new mail";

    // A later process reads the store written by this one.
    Poll(Route("POST", "/s/mails", 200, R"({"errorCode":0})"));
    Engine::GameObject::DestroyImmediate(client->GetGameObject());
    MakeClient();
    Recorder later;
    // Mail 2 never reached the disk, so the new client knows only mail 1 and asks from id 1, which
    // leaves the server free to send mail 2 again.
    Poll(Route("POST", "/s/mails", 200, R"({"errorCode":0})"), [&] { client->CheckMails("u1", "c1", &later); });
    EXPECT_EQ(later.calls, (std::vector<std::string>{"ok 1"}));
    EXPECT_EQ(Polls().back()["body"], R"({"recievedId":1,"clientId":"u1","channel":"c1"})");
}
